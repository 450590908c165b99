// The client's side of test-server tests, written from the packet tables: client packets built field by
// field in zeroed records, readers of server packets at their offsets, and the login computations.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "sources/Network/Gost.h"
#include "sources/Network/Sha256.h"
#include "tools/testserver/crypto.h"
#include "tools/testserver/value.h"

namespace testserver {

inline uint16_t U16At(const Bytes& p, size_t at) {
    return static_cast<uint16_t>(p.at(at) | p.at(at + 1) << 8);
}

inline uint32_t U32At(const Bytes& p, size_t at) {
    return U16At(p, at) | static_cast<uint32_t>(U16At(p, at + 2)) << 16;
}

// Narrow text of a `count`-byte field, up to its first zero byte.
inline std::string TextAt(const Bytes& p, size_t at, size_t count) {
    std::string text;
    for (size_t i = at; i < at + count && p.at(i) != 0; ++i)
        text += static_cast<char>(p[i]);
    return text;
}

inline Bytes Slice(const Bytes& p, size_t at, size_t count) {
    return Bytes(p.begin() + static_cast<long>(at), p.begin() + static_cast<long>(at + count));
}

inline Bytes Join(const Bytes& a, const Bytes& b) {
    Bytes all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

// SHA-256 applied twice, through the client's own hash.
inline Bytes DoubleHash(std::string_view text) {
    Bytes digest(kSha256Size);
    Sha256Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), digest.data());
    Sha256Bytes(digest.data(), digest.size(), digest.data());
    return digest;
}

inline Digest ToDigest(const Bytes& bytes) {
    Digest digest{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), digest.size()), digest.begin());
    return digest;
}

// The client's gamma cipher: deciphers (and enciphers) `data` under the 32-byte key with the synchro.
inline Bytes Decipher(const Bytes& key, const Bytes& synchro, const Bytes& data) {
    Bytes plain(data.size());
    GostGammaCrypt(data.data(), synchro.data(), plain.data(), static_cast<uint32_t>(data.size()), key.data());
    return plain;
}

// A client packet as the client's writers make it: a zeroed record of the type's size, the header, then
// each field at its offset.
class ClientPacket {
public:
    ClientPacket(uint8_t size, uint8_t type) : bytes_(size, 0) {
        bytes_[0] = size;
        bytes_[1] = type;
    }
    ClientPacket& Put(size_t at, const Bytes& data) {
        std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<long>(at));
        return *this;
    }
    ClientPacket& Put(size_t at, std::string_view text) { return Put(at, Bytes(text.begin(), text.end())); }
    ClientPacket& U8(size_t at, uint8_t value) {
        bytes_[at] = value;
        return *this;
    }
    ClientPacket& U16(size_t at, uint16_t value) {
        bytes_[at] = static_cast<uint8_t>(value);
        bytes_[at + 1] = static_cast<uint8_t>(value >> 8);
        return *this;
    }
    ClientPacket& U32(size_t at, uint32_t value) {
        for (size_t i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return *this;
    }
    operator Bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// The 12-byte login answer of either server (type 1, the 8-byte check value at 4) to a 252-byte login-data
// packet (synchro at 4, challenge at 12) under `key`.
inline Bytes LoginAnswerUnder(const Bytes& login_data, const Bytes& key) {
    Bytes plain = Decipher(key, Slice(login_data, 4, 8), Slice(login_data, 12, 240));
    Bytes answer(8);
    GostMac30(plain.data(), answer.data(), key.data());
    return ClientPacket(12, 1).Put(4, answer);
}

// ---- master-server client packets

inline Bytes LoginPacket(std::string_view login, uint32_t client_kind) {
    return ClientPacket(40, 0).Put(2, DoubleHash(login)).U32(36, client_kind);
}
// The answer to SVP_MASTER_LOGIN_DATA under the password's key.
inline Bytes LoginAnswer(const Bytes& login_data, std::string_view password) {
    return LoginAnswerUnder(login_data, DoubleHash(password));
}
inline Bytes GetServers() {
    return ClientPacket(2, 2);
}
inline Bytes ConnectToGame(uint32_t server_id) {
    return ClientPacket(8, 3).U32(4, server_id);
}

}  // namespace testserver
