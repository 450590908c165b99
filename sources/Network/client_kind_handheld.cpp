// The client kind of the handheld program.
#include "sources/Network/MasterPacketTypes.h"

ClientKind GetClientKind() {
    return ClientKind::Handheld;
}
