// The handheld socket manager's data connection through the Connection Manager.
#include "engine/net/socket_manager.h"
#include "host/wince.h"

namespace lumora {
namespace {

// A device whose destination list keeps answering an error other than its end gets no more questions
// than this.
constexpr int32_t kMaxDestinations = 64;

bool FindInternetDestination() {
    for (int32_t index = 0; index < kMaxDestinations; ++index) {
        win::CONNMGR_DESTINATION_INFO info{};
        const win::HRESULT result = win::ConnMgrEnumDestinations(index, &info);
        if (result == win::E_FAIL)
            return false;
        if (result == win::S_OK && info.guid == win::IID_DestNetInternet)
            return true;
    }
    return false;
}

bool EstablishDataConnection(SocketManager& manager) {
    if (manager.connection_handle != SocketManager::kNoConnection)
        return true;
    if (!FindInternetDestination())
        return false;
    win::CONNMGR_CONNECTIONINFO info{};
    info.cbSize = sizeof info;
    info.dwParams = win::CONNMGR_PARAM_GUIDDESTNET;
    info.dwPriority = win::CONNMGR_PRIORITY_HIPRIBKGND;
    info.guidDestNet = win::IID_DestNetInternet;
    win::HANDLE handle = reinterpret_cast<win::HANDLE>(SocketManager::kNoConnection);
    if (win::ConnMgrEstablishConnection(&info, &handle) != win::S_OK) {
        // The platform may have written a handle before refusing; none is held.
        manager.connection_handle = SocketManager::kNoConnection;
        return false;
    }
    manager.connection_handle = reinterpret_cast<intptr_t>(handle);
    return true;
}

void ReleaseDataConnection(SocketManager& manager) {
    win::ConnMgrReleaseConnection(reinterpret_cast<win::HANDLE>(manager.connection_handle), 1);
    manager.connection_handle = SocketManager::kNoConnection;
}

}  // namespace

const DataConnectionService kDataConnection = {EstablishDataConnection, ReleaseDataConnection};

}  // namespace lumora
