#pragma once
// The serial ports of the system's devices (badge reader, pump controller) by their Windows
// number: COMn is the link <root>/dev/COMn when a stand-in made one (to its pseudo-terminal),
// else the machine's /dev/ttyS(n-1).

#include <QString>

namespace kvt::serial {

// Where a stand-in links its pseudo-terminal for COMn.
QString linkPorta(int numero);
// The device the program opens for COMn.
QString nomePorta(int numero);

}  // namespace kvt::serial
