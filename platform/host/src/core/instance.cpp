// Instance endpoints: lets another process of the session find a window and bring it forward.
//
// Every window listens on an abstract local socket named after its session, class and title, so nothing
// is left behind in the file system. A process that finds it sends one command per connection; the owner
// applies the commands at its next PeekMessageW.
#include <errno.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/device_link.h"
#include "core/hook_state.h"
#include "core/journal.h"
#include "core/window_system.h"

namespace host::detail {

namespace {

constexpr uint8_t kCommandForeground = 1;  // no arguments
constexpr uint8_t kCommandShow = 2;        // i32 command
constexpr uint8_t kCommandMove = 3;        // i32 x, y, width, height, repaint
constexpr uint8_t kCommandFullScreen = 4;  // i32 state (SHFS_* flags)
constexpr uint32_t kMaxConnections = 8;
constexpr uint32_t kMaxCommandsPerPump = 16;

struct Connection {
    int socket;
    win::HWND window;
};

Connection connections[kMaxConnections] = {};
uint32_t connection_count = 0;

// FNV-1a over the text lower-cased (ASCII), so that names that compare equal hash equal.
uint64_t NameHash(const char16_t* text) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (; *text; ++text) {
        char16_t c = *text >= u'A' && *text <= u'Z' ? static_cast<char16_t>(*text + 0x20) : *text;
        for (int shift = 0; shift < 16; shift += 8) {
            hash ^= (c >> shift) & 0xFF;
            hash *= 0x100000001B3ull;
        }
    }
    return hash;
}

uint64_t TextHash(const char* text) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (; *text; ++text) {
        hash ^= static_cast<uint8_t>(*text);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// "win/<uid>/<session>/<class hash>.<title hash>"; the session is the test namespace, else the X display;
// the emulated device's windows have a session of their own ("<session>.device").
uint32_t EndpointName(const char16_t* class_name, const char16_t* title, char* out, uint32_t capacity) {
    const char* session = Hooks().instance_namespace;
    if (!session[0])
        session = getenv("DISPLAY");
    if (!session || !session[0])
        session = "console";
    char short_session[24];
    if (strlen(session) > 40 || strchr(session, '/')) {
        snprintf(short_session, sizeof short_session, "h%016llx",
                 static_cast<unsigned long long>(TextHash(session)));
        session = short_session;
    }
    int n = snprintf(out, capacity, "win/%u/%s%s/%016llx.%016llx", static_cast<unsigned>(getuid()), session,
                     Device().active ? ".device" : "",
                     static_cast<unsigned long long>(NameHash(class_name)),
                     static_cast<unsigned long long>(NameHash(title)));
    return n < 0 ? 0 : static_cast<uint32_t>(n) < capacity ? static_cast<uint32_t>(n) : capacity - 1;
}

socklen_t AddressOf(const char* name, uint32_t length, sockaddr_un* address) {
    memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    memcpy(address->sun_path + 1, name, length);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// A connected socket to the endpoint, or -1.
int Connect(const char* name, uint32_t length, bool* busy) {
    *busy = false;
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address;
    socklen_t size = AddressOf(name, length, &address);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), size) != 0) {
        *busy = errno == EAGAIN;
        close(fd);
        return -1;
    }
    return fd;
}

bool SendCommand(const WindowRecord& proxy, const uint8_t* command, uint32_t length) {
    bool busy;
    int fd = Connect(proxy.address, proxy.address_length, &busy);
    if (fd < 0) {
        JournalLine("other process does not answer");
        return false;
    }
    ssize_t sent = send(fd, command, length, MSG_NOSIGNAL);
    close(fd);
    return sent == static_cast<ssize_t>(length);
}

void PutI32(uint8_t* out, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

int32_t GetI32(const uint8_t* in) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(in[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

void Apply(win::HWND window, const uint8_t* command, ssize_t length) {
    if (!FindOwn(window))
        return;
    if (length == 1 && command[0] == kCommandForeground) {
        JournalLine("from other process: SetForegroundWindow");
        ForegroundOwn(window);
    } else if (length == 5 && command[0] == kCommandShow &&
               (GetI32(command + 1) == win::SW_SHOWNORMAL || GetI32(command + 1) == win::SW_MINIMIZE)) {
        int32_t show = GetI32(command + 1);
        JournalLine("from other process: ShowWindow %d", show);
        if (show == win::SW_SHOWNORMAL) {
            RestoreOwn(window);
        } else {
            MinimizeOwn(window);
        }
    } else if (length == 21 && command[0] == kCommandMove && GetI32(command + 9) > 0 &&
               GetI32(command + 9) <= 8192 && GetI32(command + 13) > 0 && GetI32(command + 13) <= 8192) {
        int32_t x = GetI32(command + 1), y = GetI32(command + 5);
        int32_t width = GetI32(command + 9), height = GetI32(command + 13);
        bool repaint = GetI32(command + 17) != 0;
        JournalLine("from other process: MoveWindow %d %d %d %d %d", x, y, width, height, repaint);
        MoveOwn(window, x, y, width, height, repaint);
    } else if (length == 5 && command[0] == kCommandFullScreen) {
        JournalLine("from other process: SHFullScreen 0x%X", static_cast<unsigned>(GetI32(command + 1)));
        SetFullScreenOwn(window, static_cast<uint32_t>(GetI32(command + 1)));
    } else {
        JournalLine("from other process: bad command of %ld bytes", static_cast<long>(length));
    }
}

void Drop(uint32_t index) {
    close(connections[index].socket);
    --connection_count;
    for (uint32_t i = index; i < connection_count; ++i)
        connections[i] = connections[i + 1];
}

}  // namespace

void OpenEndpoint(WindowRecord& window) {
    window.endpoint = -1;
    char name[108];
    uint32_t length = EndpointName(window.class_name, window.title, name, sizeof name - 1);
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_un address;
    socklen_t size = AddressOf(name, length, &address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 16) != 0) {
        JournalLine("instance endpoint taken");
        close(fd);
        return;
    }
    window.endpoint = fd;
}

void CloseEndpoint(WindowRecord& window) {
    win::HWND handle = ToHwnd(window.handle);
    for (uint32_t i = connection_count; i-- > 0;) {
        if (connections[i].window == handle)
            Drop(i);
    }
    if (window.endpoint >= 0)
        close(window.endpoint);
    window.endpoint = -1;
}

void PumpEndpoints() {
    for (WindowRecord& record : Windows().windows) {
        if (record.kind != WindowKind::kOwn || record.endpoint < 0)
            continue;
        for (;;) {
            int fd = accept4(record.endpoint, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                break;
            if (connection_count == kMaxConnections) {
                close(fd);
                continue;
            }
            connections[connection_count++] = Connection{fd, ToHwnd(record.handle)};
        }
    }
    // In the order the connections came, so that commands apply in the order they were sent.
    for (uint32_t i = 0; i < connection_count;) {
        bool open = true, removed = false;
        for (uint32_t n = 0; n < kMaxCommandsPerPump; ++n) {
            uint8_t command[32];
            ssize_t length = recv(connections[i].socket, command, sizeof command, MSG_DONTWAIT | MSG_TRUNC);
            if (length < 0 && (errno == EAGAIN || errno == EINTR))
                break;
            if (length <= 0) {
                open = false;
                break;
            }
            if (length > static_cast<ssize_t>(sizeof command))
                length = -1;
            int socket = connections[i].socket;
            Apply(connections[i].window, command, length);
            // Applying it may have destroyed the window and with it this connection.
            if (i >= connection_count || connections[i].socket != socket) {
                removed = true;
                break;
            }
        }
        if (removed)
            continue;
        if (open) {
            ++i;
        } else {
            Drop(i);
        }
    }
}

bool ProbeEndpoint(const char16_t* class_name, const char16_t* title, char* address, uint32_t* length) {
    *length = EndpointName(class_name, title, address, 107);
    bool busy;
    int fd = Connect(address, *length, &busy);
    if (fd >= 0)
        close(fd);
    return fd >= 0 || busy;
}

bool SendRemoteShow(const WindowRecord& proxy, int32_t command) {
    uint8_t packet[5] = {kCommandShow};
    PutI32(packet + 1, command);
    return SendCommand(proxy, packet, sizeof packet);
}

bool SendRemoteForeground(const WindowRecord& proxy) {
    uint8_t packet[1] = {kCommandForeground};
    return SendCommand(proxy, packet, sizeof packet);
}

bool SendRemoteMove(const WindowRecord& proxy, int32_t x, int32_t y, int32_t width, int32_t height,
                    bool repaint) {
    uint8_t packet[21] = {kCommandMove};
    PutI32(packet + 1, x);
    PutI32(packet + 5, y);
    PutI32(packet + 9, width);
    PutI32(packet + 13, height);
    PutI32(packet + 17, repaint ? 1 : 0);
    return SendCommand(proxy, packet, sizeof packet);
}

bool SendRemoteFullScreen(const WindowRecord& proxy, uint32_t state) {
    uint8_t packet[5] = {kCommandFullScreen};
    PutI32(packet + 1, static_cast<int32_t>(state));
    return SendCommand(proxy, packet, sizeof packet);
}

void ResetEndpoints() {
    while (connection_count > 0)
        Drop(connection_count - 1);
}

}  // namespace host::detail
