// The toolkit's side of opening an address: Qt reads the address as a browser's address bar does
// and hands it to the desktop's opener. In the module "qt-windows", beside the windows that ask.
#include <QDesktopServices>
#include <QGuiApplication>
#include <QString>
#include <QUrl>
#include <string>

#include "shell/linux/address_opener.h"
#include "shell/linux/mechanism_modules.h"

namespace dorvane::shell::linux_desktop {

std::string AddressUrl(const std::string& address) {
  return QUrl::fromUserInput(
             QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())))
      .toEncoded()
      .toStdString();
}

Result<void> OpenAddressOnDesktop(const std::string& address) {
  const std::string url = AddressUrl(address);
  // The toolkit's opener needs the window system's services, which the offscreen platform lacks.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
      QGuiApplication::platformName() != QStringLiteral("offscreen") &&
      QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url)))) {
    return {};
  }
  return StartDetached({"xdg-open", url});
}

}  // namespace dorvane::shell::linux_desktop

// The entry of the toolkit's opener in the module "qt-windows".
extern "C" const dorvane::shell::linux_desktop::AddressOpener* dorvane_address_opener() {
  namespace desktop = dorvane::shell::linux_desktop;
  static const desktop::AddressOpener module{&desktop::OpenAddressOnDesktop, &desktop::AddressUrl};
  return &module;
}
