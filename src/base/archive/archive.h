// The interfaces every archive implements, the two-step load of ILoadable, and the description of an archive kind
// that the registry (archives.h) uses to find its creator and cache key. The kinds live in preference_archive.h,
// object_archive.h and sqlite_archive.h.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <typeinfo>

#include "base/dispatch/pending.h"
#include "base/type_name.h"

namespace base::archive {

class IArchive {
 public:
  virtual ~IArchive() = default;
  virtual std::string FilePath() const = 0;     // full path of the main file
  virtual std::string ArchiveName() const = 0;  // file name with its extension
  virtual std::string RootDir() const = 0;
  // The backup written beside the main file during writes; empty for kinds that keep none.
  virtual std::string TempPath() const { return {}; }
  virtual bool IsDisposed() const = 0;
  // Replaces the whole content from an image in the kind's own format.
  virtual Pending<> WriteAllAsync(std::string image) = 0;
  virtual Pending<std::string> ReadAllAsync() = 0;
  // Closes the archive: its registry entry goes; the next request makes a new object from the file.
  virtual void Dispose() = 0;
};

// An archive that loads in two steps: the file step may run on any thread, its result is taken in on the main thread.
class ILoadable {
 public:
  virtual ~ILoadable() = default;
  virtual std::any LoadingOnBackground() = 0;
  virtual void PostLoading(std::any result) = 0;
};

// What the registry knows of an archive kind K. The primary template serves plain kinds (one interface, one
// creator); the generic families (IJsonArchive<T> and its sisters) specialise it so that all their value types
// share one cache text and one creator.
template <class K>
struct ArchiveKind {
  static std::string CacheText() { return typeid(K).name(); }
  static std::string CreatorKey() { return typeid(K).name(); }
  static constexpr bool kClosedObjectArchive = false;
  // Builds the kind's own archive class for a file name, for the built-in generic creators; none for plain kinds.
  static std::shared_ptr<IArchive> MakeBuiltIn(const std::string&) { return nullptr; }
};

using base::TypeName;

}  // namespace base::archive
