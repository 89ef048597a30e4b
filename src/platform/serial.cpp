/*
 * Turns a COM number into a device path, looking for the link again at every call; COM3 without a
 * link is /dev/ttyS2.
 */
#include "platform/serial.h"

#include "platform/paths.h"

#include <QFileInfo>

namespace kvt::serial {

QString linkPorta(int numero) { return kvt::paths::root() + QStringLiteral("/dev/COM%1").arg(numero); }

QString nomePorta(int numero)
{
    const QString link = linkPorta(numero);
    // exists() follows the link, so isSymLink() is needed to accept one whose target is gone.
    if (QFileInfo(link).isSymLink() || QFileInfo::exists(link)) return link;
    return QStringLiteral("/dev/ttyS%1").arg(numero - 1);
}

}  // namespace kvt::serial
