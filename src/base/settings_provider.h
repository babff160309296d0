// Typed values kept under one key of the settings store, with a default for a key never written. A provider holds
// no copy: every read and write goes to the store, so two providers on one key see each other. The store is reached
// through ISettingValues, which the application points at the engine's settings store.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/errors.h"

namespace base {

// What the providers need of the settings store.
class ISettingValues {
 public:
  virtual ~ISettingValues() = default;
  virtual int32_t GetInt(const std::string& key, int32_t fallback) const = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual float GetFloat(const std::string& key, float fallback) const = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual std::optional<std::string> GetString(const std::string& key) const = 0;  // none when absent
  virtual void SetString(const std::string& key, const std::string& value) = 0;
};

// The store the providers of this run use: the run's settings store unless another was set (tests set their own).
struct SettingValues {
  static void Use(std::shared_ptr<ISettingValues> store);
  static ISettingValues& Current();
};

template <class T>
class IProvider {
 public:
  virtual ~IProvider() = default;
  virtual T Data() const = 0;
  virtual void SetData(T value) = 0;
};

namespace detail {
// One view a type, so that one object can implement all four IProvider<T> at once.
#define BASE_PROVIDER_VIEW(Name, T)                     \
  class Name##View : public IProvider<T> {              \
   public:                                              \
    T Data() const final { return Read##Name(); }       \
    void SetData(T value) final { Write##Name(value); } \
                                                        \
   protected:                                           \
    virtual T Read##Name() const = 0;                   \
    virtual void Write##Name(T value) = 0;              \
  };
BASE_PROVIDER_VIEW(Int, int32_t)
BASE_PROVIDER_VIEW(Float, float)
BASE_PROVIDER_VIEW(Bool, bool)
BASE_PROVIDER_VIEW(Text, std::string)
#undef BASE_PROVIDER_VIEW
}  // namespace detail

// One object serves the int, float, bool and text views of its key; its holder keeps it as the view it uses. The
// bool view lives in the key's integer: 1 and 0, and any non-zero integer reads as true.
class StoredSettingProvider : public detail::IntView,
                              public detail::FloatView,
                              public detail::BoolView,
                              public detail::TextView {
 public:
  explicit StoredSettingProvider(std::string key) : Key(std::move(key)) {}
  StoredSettingProvider(std::string key, int32_t defaultInt) : Key(std::move(key)), DefaultInt(defaultInt) {}
  StoredSettingProvider(std::string key, bool defaultBool) : Key(std::move(key)), DefaultBool(defaultBool) {}

  std::string Key;
  int32_t DefaultInt = 0;
  float DefaultFloat = 0;
  bool DefaultBool = false;
  std::optional<std::string> DefaultString;  // none: a key never written reads as blank

  IProvider<int32_t>& AsInt() { return *this; }
  IProvider<float>& AsFloat() { return *this; }
  IProvider<bool>& AsBool() { return *this; }
  IProvider<std::string>& AsText() { return *this; }

 protected:
  int32_t ReadInt() const override { return SettingValues::Current().GetInt(Key, DefaultInt); }
  void WriteInt(int32_t v) override { SettingValues::Current().SetInt(Key, v); }
  float ReadFloat() const override { return SettingValues::Current().GetFloat(Key, DefaultFloat); }
  void WriteFloat(float v) override { SettingValues::Current().SetFloat(Key, v); }
  bool ReadBool() const override { return SettingValues::Current().GetInt(Key, DefaultBool ? 1 : 0) != 0; }
  void WriteBool(bool v) override { SettingValues::Current().SetInt(Key, v ? 1 : 0); }
  std::string ReadText() const override {
    return SettingValues::Current().GetString(Key).value_or(DefaultString.value_or(std::string()));
  }
  void WriteText(std::string v) override { SettingValues::Current().SetString(Key, v); }
};

// A provider that holds nothing: every access fails.
template <class T>
class LocalProvider final : public IProvider<T> {
 public:
  T Data() const override { throw NotImplemented("The method or operation is not implemented."); }
  void SetData(T) override { throw NotImplemented("The method or operation is not implemented."); }
};

}  // namespace base
