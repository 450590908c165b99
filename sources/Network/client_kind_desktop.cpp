// The client kind of the desktop program (and of the test programs).
#include "sources/Network/MasterPacketTypes.h"

ClientKind GetClientKind() {
    return ClientKind::Desktop;
}
