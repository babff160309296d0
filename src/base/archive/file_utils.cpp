/*
 * Moves whole files between disk and memory without blocking the calling thread. Each function
 * takes the environment up front and starts a background job; the worker leaves its outcome in
 * shared slots, and the continuation turns them into a resolved or failed result. The slots need
 * no lock, because the continuation runs after the work.
 */
#include "base/archive/file_utils.h"

#include <memory>
#include <optional>

#include "base/archive/background.h"
#include "base/errors.h"
#include "engine/core/application.h"

namespace base::archive {

Pending<std::string> FileUtils::ToBytesAsync(const engine::Path& path) {
  Pending<std::string> result;
  auto env = engine::Application::Current().Options().env;
  auto bytes = std::make_shared<std::optional<std::string>>();
  auto missing = std::make_shared<bool>(false);
  detail::Background::Run(
      [env, path, bytes, missing] {
        *bytes = env->Read(path);
        // Asked only after a failed read, to tell a missing file from an unreadable one.
        if (!*bytes) *missing = !env->Exists(path);
      },
      [result, bytes, missing, path]() mutable {
        if (*bytes) {
          result.Resolve(std::move(**bytes));
        } else if (*missing) {
          result.Fail(std::make_exception_ptr(FileNotFound("Could not find file '" + path.string() + "'.")));
        } else {
          result.Fail(std::make_exception_ptr(IoError("Could not read file '" + path.string() + "'.")));
        }
      });
  return result;
}

Pending<> FileUtils::WriteBytesAsync(const engine::Path& path, std::string bytes) {
  Pending<> result;
  auto env = engine::Application::Current().Options().env;
  // Stays empty when the write succeeds.
  auto error = std::make_shared<std::optional<std::string>>();
  detail::Background::Run(
      [env, path, bytes = std::move(bytes), error] {
        if (auto written = env->Write(path, bytes); !written) *error = written.error;
      },
      [result, error]() mutable {
        if (*error) {
          result.Fail(std::make_exception_ptr(IoError(**error)));
        } else {
          result.Resolve();
        }
      });
  return result;
}

}  // namespace base::archive
