#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/sway_text.h"
#include "platform/linux/wallpaper.h"
#include "platform/posix_util.h"

namespace dorvane::platform::linux_desktop {
namespace {

// A compositor that does not answer within this time is taken as absent.
constexpr int kTimeoutSeconds = 5;

constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::uint32_t kRunCommand = 0;
constexpr std::uint32_t kGetConfig = 9;

// `what` and the reason errno holds.
std::string SystemReason(const std::string& what) {
  return posix::PosixError(what, errno).Describe();
}

// Reads exactly `size` bytes; a connection that ends before counts as reset.
bool ReadAll(int fd, char* data, std::size_t size) {
  const long n = posix::ReadUpTo(fd, data, size);
  if (n < 0) return false;
  if (static_cast<std::size_t>(n) < size) {
    errno = ECONNRESET;
    return false;
  }
  return true;
}

// One exchange of the i3 IPC protocol that sway speaks: the magic, the payload's length and the
// message type in the machine's byte order, then the payload; the reply has the same form.
class SwayConnection {
 public:
  bool Open(std::string& reason) {
    const char* path = std::getenv("SWAYSOCK");
    if (path == nullptr || path[0] == '\0') {
      reason = "SWAYSOCK is not set";
      return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path) {
      reason = "the socket path is too long";
      return false;
    }
    std::strcpy(address.sun_path, path);
    if (socket_.get() < 0) {
      reason = SystemReason("socket");
      return false;
    }
    const timeval timeout{kTimeoutSeconds, 0};
    ::setsockopt(socket_.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket_.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (::connect(socket_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
        0) {
      reason = SystemReason(std::string("cannot connect to ") + path);
      return false;
    }
    return true;
  }

  std::optional<QJsonDocument> Exchange(std::uint32_t type, const std::string& payload,
                                        std::string& reason) {
    const auto length = static_cast<std::uint32_t>(payload.size());
    char header[sizeof kMagic + 8];
    std::memcpy(header, kMagic, sizeof kMagic);
    std::memcpy(header + sizeof kMagic, &length, 4);
    std::memcpy(header + sizeof kMagic + 4, &type, 4);
    if (!posix::WriteAll(socket_.get(), {header, sizeof header}, posix::Sink::kSocket) ||
        !posix::WriteAll(socket_.get(), payload, posix::Sink::kSocket)) {
      reason = SystemReason("cannot send to sway");
      return std::nullopt;
    }
    std::uint32_t reply_length = 0, reply_type = 0;
    if (!ReadAll(socket_.get(), header, sizeof header)) {
      reason = SystemReason("no answer from sway");
      return std::nullopt;
    }
    std::memcpy(&reply_length, header + sizeof kMagic, 4);
    std::memcpy(&reply_type, header + sizeof kMagic + 4, 4);
    // A configuration is a few kilobytes; anything near this is no sway.
    constexpr std::uint32_t kLargestReply = 64u << 20;
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0 || reply_type != type ||
        reply_length > kLargestReply) {
      reason = "sway's answer is not in its protocol";
      return std::nullopt;
    }
    QByteArray body(static_cast<qsizetype>(reply_length), '\0');
    if (!ReadAll(socket_.get(), body.data(), reply_length)) {
      reason = SystemReason("sway's answer broke off");
      return std::nullopt;
    }
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (document.isNull()) {
      reason = "sway's answer is not JSON: " + error.errorString().toStdString();
      return std::nullopt;
    }
    return document;
  }

 private:
  posix::UniqueFd socket_{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
};

}  // namespace

Result<void> SetWallpaperSway(const std::string& absolute_path) {
  const Result<std::string> file = SwayFileArgument(absolute_path);
  if (!file) return Failure{{}, file.failure().reason, file.failure().kind};
  std::string reason;
  SwayConnection sway;
  if (!sway.Open(reason)) return Failure{{}, reason};
  // sway's background command needs a mode, and sway tells nobody the one in use: the user's is
  // the one the configuration sets (a change made since with swaymsg is not seen).
  const std::optional<QJsonDocument> config = sway.Exchange(kGetConfig, "", reason);
  if (!config) return Failure{{}, reason};
  const std::string text = config->object().value("config").toString().toStdString();
  const std::string command = SwayBackgroundCommand(*file, SwayBackgrounds(text));

  const std::optional<QJsonDocument> reply = sway.Exchange(kRunCommand, command, reason);
  if (!reply) return Failure{{}, reason};
  // One result per command; the first, for every output, decides.
  const QJsonObject first = reply->array().at(0).toObject();
  if (!first.value("success").toBool()) {
    reason = "sway refused the command: " + first.value("error").toString().toStdString();
    return Failure{{}, reason};
  }
  return {};
}

}  // namespace dorvane::platform::linux_desktop
