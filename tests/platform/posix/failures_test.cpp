// How the file services report failures on a real POSIX file system: the attempt with its path,
// the system's own reason, and the kind callers tell apart.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "platform/directory_listing.h"
#include "platform/filesystem.h"
#include "tests/support/temp_dir.h"

namespace dorvane::platform {
namespace {

// One failing operation. The attempt runs it in the given folder, writes the path it used into
// path, and returns the failure, or nullopt if it succeeded. Verb, error and kind are what that
// failure must carry.
struct FailureCase {
  const char* what;
  std::function<std::optional<Failure>(const test::TempDir&, std::string& path)> attempt;
  const char* verb;
  int error;
  FailureKind kind;
};

// Turns a Result into an optional Failure, with nullopt on success. A separate overload below
// takes Result<void>.
template <typename T>
std::optional<Failure> FailureOf(const Result<T>& result) {
  if (result) return std::nullopt;
  return result.failure();
}

std::optional<Failure> FailureOf(const Result<void>& status) {
  if (status) return std::nullopt;
  return status.failure();
}

TEST(PlatformFailures, CarryTheAttemptTheSystemsReasonAndTheKind) {
  const FailureCase cases[] = {
      {"reading a missing file",
       [](const test::TempDir& dir, std::string& path) {
         path = dir.Path() + "missing.ini";
         return FailureOf(ReadWholeFile(path));
       },
       "open ", ENOENT, FailureKind::kNotFound},
      {"reading a directory",
       [](const test::TempDir& dir, std::string& path) {
         path = dir.MakeDir("folder");
         // Opening a directory to read fails with EINVAL and kind kOther, not a not-found kind.
         return FailureOf(ReadWholeFile(path));
       },
       "open ", EINVAL, FailureKind::kOther},
      {"a directory to update",
       [](const test::TempDir& dir, std::string& path) {
         path = dir.MakeDir("folder");
         return FailureOf(ReadFileToUpdate(path));
       },
       "open ", EINVAL, FailureKind::kOther},
      {"listing a missing directory",
       [](const test::TempDir& dir, std::string& path) {
         path = dir.Path() + "missing/";
         return FailureOf(ListDirectory(path));
       },
       "list ", ENOENT, FailureKind::kNotFound},
      {"listing a file",
       [](const test::TempDir& dir, std::string& path) {
         path = dir.Write("a.bmp");
         // Listing a regular file fails with ENOTDIR, and callers see it as kNotFound, like a
         // missing directory.
         return FailureOf(ListDirectory(path));
       },
       "list ", ENOTDIR, FailureKind::kNotFound},
      {"deleting a missing file",
       [](const test::TempDir& dir, std::string& path) {
         path = dir.Path() + "missing.bmp";
         return FailureOf(DeleteFileAt(path));
       },
       "delete ", ENOENT, FailureKind::kNotFound},
      {"replacing a directory",
       [](const test::TempDir& dir, std::string& path) {
         path = dir.MakeDir("folder");
         return FailureOf(ReplaceFileAtomically(path, "new"));
       },
       "replace ", EINVAL, FailureKind::kOther},
  };
  for (const FailureCase& c : cases) {
    // Each case gets its own temporary folder, so the cases that make "folder" do not meet one
    // another's leftovers.
    const test::TempDir dir;
    std::string path;
    const std::optional<Failure> failure = c.attempt(dir, path);
    ASSERT_TRUE(failure) << c.what;
    // The context is the verb plus the path, for example "open <dir>missing.ini", and the reason
    // is strerror's text for the same errno that is kept in code.
    EXPECT_EQ(failure->context, c.verb + path) << c.what;
    EXPECT_EQ(failure->reason, std::strerror(c.error)) << c.what;
    EXPECT_EQ(failure->code, c.error) << c.what;
    EXPECT_EQ(failure->kind, c.kind) << c.what;
    // Describe joins the context and the reason with ": ", as in "list <dir>missing/: " followed
    // by ENOENT's text.
    EXPECT_EQ(failure->Describe(), c.verb + path + ": " + std::strerror(c.error)) << c.what;
  }
}

TEST(PlatformFailures, NothingToUpdateYetIsNoFailure) {
  const test::TempDir dir;
  // ReadFileToUpdate reads both a missing file and a file in a missing folder as empty content
  // rather than as a failure.
  for (const std::string& path : {dir.Path() + "missing.ini", dir.Path() + "missing/dorvane.ini"}) {
    const Result<std::string> content = ReadFileToUpdate(path);
    // The streamed message is evaluated only if the assertion fails, so content.failure() is
    // reached only for a failed read.
    ASSERT_TRUE(content) << path << ": " << content.failure().Describe();
    EXPECT_EQ(*content, "");
  }
}

}  // namespace
}  // namespace dorvane::platform
