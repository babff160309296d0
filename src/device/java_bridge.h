// The bridge to the phone's Java side: classes and methods are found by name, values travel as JavaValue, and
// game code implements Java callback interfaces as JavaProxy objects. On the desktop the classes are our own
// stand-ins, registered by name in device/desktop; they answer on a later frame, never inside the call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace device {

class JavaObject;
class JavaProxy;

using JavaValue =
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, std::shared_ptr<JavaObject>,
                 std::shared_ptr<JavaProxy>, std::vector<int64_t>, std::vector<std::string>>;
using JavaArgs = std::vector<JavaValue>;

// What the Java side throws: a missing class or method, or a failure inside the call.
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads an argument or result of the expected type; throws JavaException on a mismatch.
template <class T>
const T& Arg(const JavaArgs& args, size_t i) {
  if (i >= args.size()) throw JavaException("missing argument " + std::to_string(i));
  if (const T* v = std::get_if<T>(&args[i])) return *v;
  throw JavaException("argument " + std::to_string(i) + " has another type");
}
template <class T>
T As(const JavaValue& v, T fallback = {}) {
  if (const T* p = std::get_if<T>(&v)) return *p;
  return fallback;
}

using JavaMethod = std::function<JavaValue(const JavaArgs&)>;

// An instance on the Java side.
class JavaObject {
 public:
  explicit JavaObject(std::string className) : className_(std::move(className)) {}
  virtual ~JavaObject() = default;
  const std::string& ClassName() const { return className_; }

  JavaValue Call(std::string_view method, const JavaArgs& args = {});
  template <class... A>
    requires(sizeof...(A) > 0 && (!std::is_same_v<std::decay_t<A>, JavaArgs> && ...))
  JavaValue Call(std::string_view method, A&&... args) {
    return Call(method, JavaArgs{JavaValue(std::forward<A>(args))...});
  }
  // Stand-ins fill their methods here.
  void Define(std::string method, JavaMethod body) { methods_[std::move(method)] = std::move(body); }

 private:
  std::string className_;
  std::map<std::string, JavaMethod, std::less<>> methods_;
};

// A Java interface implemented by game code; the Java side calls Invoke.
class JavaProxy {
 public:
  explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
  virtual ~JavaProxy() = default;
  const std::string& InterfaceName() const { return interfaceName_; }
  virtual JavaValue Invoke(std::string_view method, const JavaArgs& args) = 0;

 private:
  std::string interfaceName_;
};

// A proxy whose methods are a table of handlers; a method without a handler is ignored.
class TableProxy final : public JavaProxy {
 public:
  using JavaProxy::JavaProxy;
  TableProxy& On(std::string method, JavaMethod handler) {
    handlers_[std::move(method)] = std::move(handler);
    return *this;
  }
  JavaValue Invoke(std::string_view method, const JavaArgs& args) override;

 private:
  std::map<std::string, JavaMethod, std::less<>> handlers_;
};

// A class on the Java side: static methods and a constructor.
class JavaClass {
 public:
  explicit JavaClass(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  JavaClass& Static(std::string method, JavaMethod body) {
    statics_[std::move(method)] = std::move(body);
    return *this;
  }
  JavaClass& Constructor(std::function<std::shared_ptr<JavaObject>(const JavaArgs&)> make) {
    constructor_ = std::move(make);
    return *this;
  }
  // A static field, read by GetStatic.
  JavaClass& StaticField(std::string field, JavaValue value) {
    fields_[std::move(field)] = std::move(value);
    return *this;
  }
  JavaValue CallStatic(std::string_view method, const JavaArgs& args) const;
  JavaValue GetStatic(std::string_view field) const;
  std::shared_ptr<JavaObject> New(const JavaArgs& args) const;

 private:
  std::string name_;
  std::map<std::string, JavaMethod, std::less<>> statics_;
  std::map<std::string, JavaValue, std::less<>> fields_;
  std::function<std::shared_ptr<JavaObject>(const JavaArgs&)> constructor_;
};

// The class table of the current run.
class JavaBridge {
 public:
  static JavaBridge& Instance();

  JavaClass& Register(std::string className);
  bool HasClass(std::string_view className) const;

  // Throw JavaException when the class or method is missing, as the phone does.
  JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args = {});
  template <class... A>
    requires(sizeof...(A) > 0 && (!std::is_same_v<std::decay_t<A>, JavaArgs> && ...))
  JavaValue CallStatic(std::string_view className, std::string_view method, A&&... args) {
    return CallStatic(className, method, JavaArgs{JavaValue(std::forward<A>(args))...});
  }
  JavaValue GetStatic(std::string_view className, std::string_view field);
  std::shared_ptr<JavaObject> New(std::string_view className, const JavaArgs& args = {});

 private:
  const JavaClass& Find(std::string_view className) const;
  std::map<std::string, std::unique_ptr<JavaClass>, std::less<>> classes_;
};

}  // namespace device
