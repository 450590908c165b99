// ConnectManager: the client's session with the master server: versions, login, one request per
// connection, registration, and what the master shows the player.
#include "sources/Network/ConnectManager.h"

#include <cstring>

#include "engine/core/byte_reader.h"
#include "engine/core/text.h"
#include "engine/system/assert.h"
#include "engine/system/system.h"
#include "sources/FormattedText/FTextParser.h"
#include "sources/GameConfig.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/GlobalData.h"
#include "sources/Language.h"
#include "sources/Network/Gost.h"
#include "sources/Network/LoginRecords.h"
#include "sources/Network/MasterEndpoint.h"
#include "sources/Network/ReceivedText.h"
#include "sources/Network/Sha256.h"
#include "sources/TextReader.h"

using namespace lumora;

// The checks every handler starts with: a packet, and exactly its record's size.
#define CHECK_MASTER_PACKET(packet, record) \
    LM_ASSERT(packet, 0);                   \
    LM_ASSERT(packet[0] == kMasterServerPacketSizes[record], 0)

namespace {

// MessageSeverity of the message box.
constexpr i32 kSeverityInfo = 0;
constexpr i32 kSeverityWarning = 1;
constexpr i32 kSeverityError = 2;

// Menu strings of the session's own failures.
constexpr i32 kStringConnectFailed = 41;
constexpr i32 kStringConnectionLost = 42;
constexpr i32 kStringInitFailed = 43;
constexpr i32 kStringWrongVersion = 45;
constexpr i32 kStringGamePlayFailed = 51;
// Looked up with GetFormattedString, unlike the menu strings above; OnTmpBan supplies its three
// numbers.
constexpr i32 kFormattedTmpBan = 3;

// Writes the low byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
// Working byte by byte also means the target needs no alignment.
void PutU32(u8* at, u32 value) {
    for (u32 i = 0; i < 4; ++i)
        at[i] = static_cast<u8>(value >> (8 * i));
}

// Copies UTF-8 text up to its first zero byte, the whole characters that fit in capacity bytes; the rest of
// the field stays zero.
void PutText(u8* at, u32 capacity, const String& text) {
    memcpy(at, text.c_str(), Utf8FitLength(text, capacity));
}

// A record of the type's size with its header; every other byte zero.
u8* StartRecord(u8* record, MasterClientPacketType type) {
    // Clears kMaxPacketSize bytes, not just the type's size, so the caller's buffer must be that
    // large. The gaps between fields and the unused tails of text fields rely on this zeroing.
    memset(record, 0, kMaxPacketSize);
    record[0] = kMasterClientPacketSizes[type];
    record[1] = type;
    // Returned so that a request without a payload can be built and sent in one expression, as in
    // SendGetServers.
    return record;
}

// A narrow text field of count bytes, up to its first zero byte.
String ReadNarrow(ByteReader& in, u32 count) {
    String text;
    // Takes the whole field even when the text ends early, so the reader already stands at the
    // next field. The loop's test of the pointer turns a failed take into an empty text.
    const u8* at = in.Take(count);
    for (u32 i = 0; at && i < count && at[i] != 0; ++i)
        text += static_cast<char>(at[i]);
    return text;
}

// A UTF-16 text field of count units, up to its first zero unit.
WString ReadWide(ByteReader& in, u32 count) {
    WString text;
    for (u32 i = 0; i < count; ++i) {
        u16 unit = 0;
        if (!in.ReadU16(unit))
            break;
        if (unit == 0) {
            // Skips the units behind the terminator so that the next field is read from its own
            // start. With count 15 and the zero at i = 4, five units are read and 2 * (15 - 4 - 1)
            // = 20 bytes skipped, 30 bytes in total.
            in.Skip(2 * (count - i - 1));
            break;
        }
        text += static_cast<char16_t>(unit);
    }
    return text;
}

// The u16 message code of the three message records.
MasterMessageCode ReadMessageCode(const u8* packet) {
    ByteReader in(packet, packet[0]);
    u16 code = 0;
    // Passes the size and type bytes of the header; the code follows them directly.
    in.Skip(2);
    in.ReadU16(code);
    return code;
}

// The two bytes and the server id that open the server records: online and load, or the hero numbers.
u32 ReadServerFields(ByteReader& in, u8& first, u8& second) {
    // Leaves the reader at byte 8 (2 header bytes, 2 single bytes, 4 id bytes), where
    // OnGameServerInfo goes on with the name.
    u32 srv_id = 0;
    in.Skip(2);
    in.ReadU8(first);
    in.ReadU8(second);
    in.ReadU32(srv_id);
    return srv_id;
}

// SHA-256 applied twice: how the account name travels and how passwords become keys.
void DoubleSha256(const String& text, String& digest) {
    Sha256String(text, digest);
    // The second pass hashes the digest of the first, not the text. The result is raw bytes that
    // may include zeros, so callers use it with a fixed length and not as a C string.
    Sha256String(digest, digest);
}

}  // namespace

ConnectManager::ConnectManager() {
    // Every slot gets a default before the known types replace theirs, so the table holds no empty
    // member pointer. A type without its own handler ends in OnUnknownPacket, whose 0 makes Update
    // return false.
    for (Handler& handler : handlers)
        handler = &ConnectManager::OnUnknownPacket;
    handlers[SVP_MASTER_SERVER_INFO] = &ConnectManager::OnServerInfo;
    handlers[SVP_MASTER_GAME_VERSION] = &ConnectManager::OnGameVersion;
    handlers[SVP_MASTER_LOGIN_DATA] = &ConnectManager::OnLoginData;
    handlers[SVP_MASTER_TMP_BAN] = &ConnectManager::OnTmpBan;
    handlers[SVP_MASTER_GAME_SERVER_INFO] = &ConnectManager::OnGameServerInfo;
    handlers[SVP_MASTER_GAME_SERVER_STATUS] = &ConnectManager::OnGameServerStatus;
    handlers[SVP_MASTER_GAME_SERVER_HEROES] = &ConnectManager::OnGameServerHeroes;
    handlers[SVP_MASTER_GAME_SERVERS_END] = &ConnectManager::OnGameServersEnd;
    handlers[SVP_MASTER_CONNECT_TO_GAME] = &ConnectManager::OnConnectToGame;
    handlers[SVP_MASTER_PING] = &ConnectManager::OnPing;
    handlers[SVP_MASTER_WARNING_MESSAGE] = &ConnectManager::OnWarningMessage;
    handlers[SVP_MASTER_ERROR_MESSAGE] = &ConnectManager::OnErrorMessage;
    handlers[SVP_MASTER_END_SESSION] = &ConnectManager::OnEndSession;
    handlers[SVP_MASTER_ADD_SMS] = &ConnectManager::OnAddSms;
    handlers[SVP_MASTER_SMS_END] = &ConnectManager::OnSmsEnd;
    handlers[SVP_MASTER_CODE] = &ConnectManager::OnCode;
    handlers[SVP_MASTER_INFO_MESSAGE] = &ConnectManager::OnInfoMessage;
}

ConnectManager::~ConnectManager() {
    ClearSms();
    ClearServers();
}

// Must run before Start. g_data is set first because the connection setup and the failure message
// below both need it. No connection is requested here; Start does that.
bool ConnectManager::Init(const String& account_login, const String& account_password, GlobalData* data) {
    login = account_login;
    password = account_password;
    g_data = data;
    const MasterEndpoint endpoint = GetMasterEndpoint();
    if (net_client.Init(endpoint.address, g_data, endpoint.port))
        return true;
    ShowMessage(kStringInitFailed, kSeverityError);
    g_data->system->Log("ERROR: Connection initialization failed while connect to the Master server!");
    return false;
}

// Connects only from Idle. During a running attempt or session just the action is replaced;
// OnGameVersion and OnLoginData read it when their packets arrive, so a change made before then
// still decides what is sent.
void ConnectManager::Start(ConnectAction requested) {
    if (state == ConnectManagerState::Idle) {
        net_client.ConnectOnce();
        state = ConnectManagerState::Connecting;
    }
    action = requested;
}

// Drives the session and has to be called repeatedly. The network client is updated first so that
// the state step below sees its current status. False means that connecting failed, the connection
// was lost or a handler returned 0.
bool ConnectManager::Update() {
    net_client.Update();
    switch (state) {
        case ConnectManagerState::Idle:
            return true;
        case ConnectManagerState::Connecting:
            return UpdateConnecting();
        case ConnectManagerState::InSession:
            return ProcessMasterPackets();
    }
    LM_ASSERT(false, false);
}

// Only switches to InSession once connected; packets are left to the next Update.
bool ConnectManager::UpdateConnecting() {
    if (net_client.IsConnected()) {
        state = ConnectManagerState::InSession;
        return true;
    }
    // Neither connected nor failed means the attempt is still pending, so the state stays
    // Connecting and the next Update asks again.
    if (!net_client.IsLost() && !net_client.IsFailed())
        return true;
    g_data->system->Log("ERROR: Network failure while connecting to the Master server.");
    ShowMessage(kStringConnectFailed, kSeverityError);
    Disconnect();
    return false;
}

bool ConnectManager::ProcessMasterPackets() {
    // Remembers that this call received something. If the master sends an error and closes at
    // once, this pass shows that error, and the loss is considered only on a later pass that finds
    // no packet.
    bool handled = false;
    while (net_client.Receive()) {
        const u8* data = net_client.GetPacket();
        const PacketHeader packet = ReadPacketHeader(data);
        // The type comes from the network and indexes handlers, so it is bounded before the
        // lookup.
        LM_ASSERT(packet.type < PT_SERVER_COUNT, false);
        handled = true;
        // A handler's 0 ends the loop at once; packets still waiting are not handled in this call.
        if (!(this->*handlers[packet.type])(data))
            return false;
    }
    if (state == ConnectManagerState::Idle || net_client.IsConnected() || handled)
        return true;
    // An error box already on screen, such as the master's own reason for closing, is kept instead
    // of being replaced by the general connection-lost text.
    if (!IsErrorMessageShown(g_data))
        ShowMessage(kStringConnectionLost, kSeverityError);
    Disconnect();
    return false;
}

// Returns to Idle, from which Start can connect again. The server list, the SMS list and the
// ticket are not cleared here, so results outlive the connection that brought them.
void ConnectManager::Disconnect() {
    net_client.CloseSocket();
    state = ConnectManagerState::Idle;
    ShowReloadKey();
}

// Returns null for an unknown id. OnGameServerInfo requires that result, to keep ids unique, while
// the status and hero handlers require a match.
GameServerData* ConnectManager::FindServer(u32 srv_id) const {
    for (GameServerData* server : servers) {
        if (server->srv_id == srv_id)
            return server;
    }
    return nullptr;
}

// The rows go first, while the records behind them still exist. servers owns its records, and
// emptying it afterwards leaves no pointers to freed ones.
void ConnectManager::ClearServers() {
    DropServerRows();
    for (GameServerData* server : servers)
        delete server;
    servers.clear();
}

// Same order as ClearServers: rows, then the owned records, then the pointers.
void ConnectManager::ClearSms() {
    DropSmsRows();
    for (SmsInfo* sms : sms_list)
        delete sms;
    sms_list.clear();
}

// ---- client packets

bool ConnectManager::SendRecord(const u8* record) {
    // The handlers ignore this result; a broken connection is noticed by ProcessMasterPackets
    // through IsConnected.
    return net_client.SendPacket(record);
}

// The hash fills bytes 2 to 33, bytes 34 and 35 stay zero, and the client kind starts at 36.
bool ConnectManager::SendLogin(const u8 login_hash[32]) {
    u8 record[kMaxPacketSize];
    StartRecord(record, CLP_MASTER_LOGIN);
    memcpy(record + 2, login_hash, 32);
    PutU32(record + 36, static_cast<u32>(GetClientKind()));
    return SendRecord(record);
}

// The answer starts at byte 4; bytes 2 and 3 stay zero.
bool ConnectManager::SendLoginAnswer(const u8 answer[kMasterAnswerSize]) {
    u8 record[kMaxPacketSize];
    StartRecord(record, CLP_MASTER_LOGIN_ANSWER);
    memcpy(record + 4, answer, kMasterAnswerSize);
    return SendRecord(record);
}

bool ConnectManager::SendGetServers() {
    u8 record[kMaxPacketSize];
    return SendRecord(StartRecord(record, CLP_MASTER_GET_SERVERS));
}

bool ConnectManager::SendConnectToGame(u32 srv_id) {
    u8 record[kMaxPacketSize];
    StartRecord(record, CLP_MASTER_CONNECT_TO_GAME);
    PutU32(record + 4, srv_id);
    return SendRecord(record);
}

bool ConnectManager::SendPong(u32 value) {
    u8 record[kMaxPacketSize];
    StartRecord(record, CLP_MASTER_PONG);
    PutU32(record + 4, value);
    return SendRecord(record);
}

bool ConnectManager::SendGetSmsList() {
    u8 record[kMaxPacketSize];
    return SendRecord(StartRecord(record, CLP_MASTER_GET_SMS_LIST));
}

bool ConnectManager::SendRegister(const String& reg_login, const String& reg_password, u32 channel_id,
                                  u32 event_id) {
    u8 record[kMaxPacketSize];
    StartRecord(record, CLP_MASTER_REGISTER);
    // The login starts at byte 2 and the password at 22, so kRegisterTextSize may not exceed 20,
    // or a long login would run into the password. Longer texts are cut at a whole character.
    PutText(record + 2, kRegisterTextSize, reg_login);
    PutText(record + 22, kRegisterTextSize, reg_password);
    PutU32(record + 44, channel_id);
    PutU32(record + 48, event_id);
    PutU32(record + 52, static_cast<u32>(GetClientKind()));
    return SendRecord(record);
}

bool ConnectManager::SendCodeAnswer(const String& code) {
    u8 record[kMaxPacketSize];
    StartRecord(record, CLP_MASTER_CODE_ANSWER);
    PutText(record + 2, kPictureCodeSize, code);
    return SendRecord(record);
}

// ---- server packets

i32 ConnectManager::OnUnknownPacket(const u8* /*packet*/) {
    LM_ASSERT(false, 0);
}

// Compares the protocol number at bytes 4 and 5. A mismatch returns 0, so no further packet is
// handled in this Update.
i32 ConnectManager::OnServerInfo(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_SERVER_INFO);
    ByteReader in(packet, packet[0]);
    u16 protocol = 0;
    in.Skip(4);
    in.ReadU16(protocol);
    if (protocol == kMasterProtocolVersion)
        return 1;
    ShowMessage(kStringWrongVersion, kSeverityError);
    return 0;
}

// Once the program version is accepted, sends the client's first request: the hashed login for an
// existing account, or the registration data for a new one. A registration therefore never passes
// through OnLoginData.
i32 ConnectManager::OnGameVersion(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_GAME_VERSION);
    if (!IsProgramVersion(packet)) {
        ShowMessage(kStringWrongVersion, kSeverityError);
        return 0;
    }
    if (action != ConnectAction::Register) {
        String login_hash;
        DoubleSha256(login, login_hash);
        SendLogin(reinterpret_cast<const u8*>(login_hash.c_str()));
        return 1;
    }
    TextReader channel_file;
    channel_file.SetSystem(g_data->system);
    // A channel.ini that does not load, or an id in it that is not a number, returns 0 before
    // anything is sent.
    LM_ASSERT(channel_file.Load("channel.ini"), 0);
    WString channel_data = channel_file.GetValue(u"channel", u"channel_id");
    i32 channel_id = 0;
    LM_ASSERT(WStrToInt(channel_data, channel_id), 0);
    channel_data = channel_file.GetValue(u"channel", u"event_id");
    i32 channel_event_id = 0;
    LM_ASSERT(WStrToInt(channel_data, channel_event_id), 0);
    String reg_login;
    String reg_password;
    // OnCode and CompleteRegistration fetch these texts again instead of keeping a copy, so they
    // have to stay unchanged until the registration is complete.
    GetRegistrationTexts(reg_login, reg_password);
    SendRegister(reg_login, reg_password, static_cast<u32>(channel_id), static_cast<u32>(channel_event_id));
    return 1;
}

// Answers the challenge with a key derived from the password, so the password itself is not sent.
// The request for the chosen action follows at once without waiting for a verdict, and must come
// after the answer.
i32 ConnectManager::OnLoginData(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_LOGIN_DATA);
    String key;
    DoubleSha256(password, key);
    u8 answer[kMasterAnswerSize];
    AnswerChallenge(packet, reinterpret_cast<const u8*>(key.c_str()), answer);
    SendLoginAnswer(answer);
    switch (action) {
        case ConnectAction::ListServers:
            SendGetServers();
            break;
        case ConnectAction::ConnectToGame:
            SendConnectToGame(ChosenServerId());
            break;
        case ConnectAction::ListSms:
            SendGetSmsList();
            break;
        // Register ends here: its session sends no login, so this packet does not belong to it.
        default:
            LM_ASSERT(false, 0);
    }
    return 1;
}

// Turns three numbers into the parameters of a formatted text and shows it as an error. The
// session itself goes on.
i32 ConnectManager::OnTmpBan(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_TMP_BAN);
    ByteReader in(packet, packet[0]);
    in.Skip(2);
    WString params;
    for (int i = 0; i < 3; ++i) {
        u16 number = 0;
        in.ReadU16(number);
        params += UIntToWStr(number);
        // Each parameter ends with a zero unit. The numbers 1, 12 and 30 give "1", "12" and "30"
        // with a zero after each, 8 units in all. The length is passed to Format explicitly
        // because the text contains zeros.
        params += u'\0';
    }
    FTextParser parser(g_data);
    const WString* text = parser.Format(params.c_str(), params.length(),
                                        g_data->language->GetFormattedString(kFormattedTmpBan));
    ShowText(*text, kSeverityError);
    return 1;
}

i32 ConnectManager::OnGameServerInfo(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_GAME_SERVER_INFO);
    ByteReader in(packet, packet[0]);
    u8 online = 0;
    u8 load = 0;
    const u32 srv_id = ReadServerFields(in, online, load);
    WString name = ReadWide(in, kGameServerNameChars);
    DropControlUnits(name);
    const String flag_name = ReadNarrow(in, kCountryFlagNameSize);
    // Checked before the allocation, so a repeated id adds nothing and leaves no record without an
    // owner.
    LM_ASSERT(!FindServer(srv_id), 0);
    GameServerData* server = new GameServerData;
    server->srv_id = srv_id;
    server->name = name;
    server->online = online;
    server->load = load;
    server->flag = FindCountryFlag(flag_name.c_str());
    // servers takes ownership; ClearServers deletes the record. The list is not shown yet: that
    // waits for OnGameServersEnd.
    servers.push_back(server);
    return 1;
}

// Updates a server already announced by OnGameServerInfo; an id not in the list returns 0 and
// changes nothing. The visible list is refreshed after both values are set.
i32 ConnectManager::OnGameServerStatus(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_GAME_SERVER_STATUS);
    ByteReader in(packet, packet[0]);
    u8 online = 0;
    u8 load = 0;
    const u32 srv_id = ReadServerFields(in, online, load);
    GameServerData* server_data = FindServer(srv_id);
    LM_ASSERT(server_data, 0);
    server_data->online = online;
    server_data->load = load;
    RefreshServerList();
    return 1;
}

i32 ConnectManager::OnGameServerHeroes(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_GAME_SERVER_HEROES);
    ByteReader in(packet, packet[0]);
    u8 heroes_first = 0;
    u8 heroes_second = 0;
    const u32 srv_id = ReadServerFields(in, heroes_first, heroes_second);
    GameServerData* server_data = FindServer(srv_id);
    LM_ASSERT(server_data, 0);
    // These are the same two bytes that hold online and load in the status record, so only the
    // record type tells which pair they are.
    server_data->heroes_first = heroes_first;
    server_data->heroes_second = heroes_second;
    RefreshServerList();
    return 1;
}

// Ends the series of server records: the collected list is shown before the connect window closes.
i32 ConnectManager::OnGameServersEnd(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_GAME_SERVERS_END);
    ShowServerList();
    CloseConnectWindow();
    return 1;
}

// Fills the ticket, decrypts the session code and hands over to the game session. The fields are
// read strictly in record order, since each read moves the reader on.
i32 ConnectManager::OnConnectToGame(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_CONNECT_TO_GAME);
    ByteReader in(packet, packet[0]);
    in.Skip(2);
    in.ReadBytes(ticket.address, sizeof ticket.address);
    in.ReadU16(ticket.port);
    // Encrypted code and synchro value are used in place through these pointers, so the decryption
    // below has to happen while the packet is still valid.
    const u8* code = in.Take(kSessionCodeSize);
    const u8* synchro = in.Take(kMasterSynchroSize);
    ticket.server_name = ReceivedName(in.Take(kConnectServerNameSize), kConnectServerNameSize);
    String key;
    // The same password key as in OnLoginData; with a different password the session code would
    // decrypt to other bytes.
    DoubleSha256(password, key);
    GostGammaCrypt(code, synchro, ticket.session_code, kSessionCodeSize,
                   reinterpret_cast<const u8*>(key.c_str()));
    has_ticket = true;
    // Builds the text in the system's shared line buffer. The code itself is left out of the log.
    String& line = g_data->system->line;
    line = "Game server \"";
    line += WStrToUtf8(ticket.server_name);
    line += "\" at ";
    for (u32 i = 0; i < 4; ++i) {
        line += UIntToStr(ticket.address[i]);
        // Dots separate the four address bytes, and the colon after the last one leads to the
        // port.
        line += i < 3 ? "." : ":";
    }
    line += UIntToStr(ticket.port);
    line += ", session code received";
    g_data->system->Log(line);
    StartGamePlay();
    // The master connection is closed whether or not the game session could be started;
    // StartGamePlay reports its own failure.
    Disconnect();
    return 1;
}

// Needs a filled ticket. Init runs after the object is stored in g_data, so on failure it has to
// be removed from there again.
void ConnectManager::StartGamePlay() {
    // A second hand-over replaces the session of the first instead of losing it.
    DestroyGamePlay(g_data);
    g_data->game_play = new GamePlay;
    if (g_data->game_play->Init(login, g_data, ticket.session_code, ticket.address, ticket.port,
                                ticket.server_name))
        return;
    ShowMessage(kStringGamePlayFailed, kSeverityError);
    g_data->system->Log("ERROR: Can not initialize gameplay.");
    DestroyGamePlay(g_data);
}

// Returns the value at bytes 4 to 7 unchanged; SendPong places it at the same offset.
i32 ConnectManager::OnPing(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_PING);
    ByteReader in(packet, packet[0]);
    u32 value = 0;
    in.Skip(4);
    in.ReadU32(value);
    SendPong(value);
    return 1;
}

// Passes on the result of ShowMasterMessage, as the other two message handlers do, so a completed
// registration also ends the packet loop.
i32 ConnectManager::OnWarningMessage(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_WARNING_MESSAGE);
    return ShowMasterMessage(ReadMessageCode(packet), kSeverityWarning);
}

i32 ConnectManager::OnErrorMessage(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_ERROR_MESSAGE);
    return ShowMasterMessage(ReadMessageCode(packet), kSeverityError);
}

i32 ConnectManager::OnInfoMessage(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_INFO_MESSAGE);
    return ShowMasterMessage(ReadMessageCode(packet), kSeverityInfo);
}

// A regular end: the state becomes Idle without a message, so it is not reported as a lost
// connection.
i32 ConnectManager::OnEndSession(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_END_SESSION);
    Disconnect();
    return 1;
}

i32 ConnectManager::OnAddSms(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_ADD_SMS);
    ByteReader in(packet, packet[0]);
    SmsInfo* sms = new SmsInfo;
    in.Skip(2);
    sms->phone_number = ReadNarrow(in, 15);
    // One filler byte brings the reader from 17 to 18, where the wide texts start. They take 30,
    // 60 and 40 bytes, so the last one ends at byte 148.
    in.Skip(1);
    sms->message = ReadWide(in, 15);
    sms->description = ReadWide(in, 30);
    sms->price = ReadWide(in, 20);
    sms_list.push_back(sms);
    return 1;
}

// Counterpart of OnGameServersEnd for the SMS records collected by OnAddSms.
i32 ConnectManager::OnSmsEnd(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_SMS_END);
    ShowSmsList();
    CloseConnectWindow();
    return 1;
}

// Decrypts the picture code with a key from the registration password, not from the account
// password used in OnLoginData and OnConnectToGame.
i32 ConnectManager::OnCode(const u8* packet) {
    CHECK_MASTER_PACKET(packet, SVP_MASTER_CODE);
    ByteReader in(packet, packet[0]);
    in.Skip(2);
    const u8* cipher = in.Take(kPictureCodeSize);
    in.Skip(2);
    const u8* synchro = in.Take(kMasterSynchroSize);
    String reg_login;
    String reg_password;
    GetRegistrationTexts(reg_login, reg_password);
    String key;
    DoubleSha256(reg_password, key);
    // The extra byte stays zero and terminates the decrypted code, which is passed on as a C
    // string.
    u8 code[kPictureCodeSize + 1] = {};
    GostGammaCrypt(cipher, synchro, code, kPictureCodeSize, reinterpret_cast<const u8*>(key.c_str()));
    CloseConnectWindow();
    ShowPictureCode(reinterpret_cast<const char*>(code));
    return 1;
}

// Shows the text for a master code and applies its rule. The result goes back to the packet loop:
// 0 only for a completed registration, which makes Update return false, otherwise 1.
i32 ConnectManager::ShowMasterMessage(MasterMessageCode code, i32 severity) {
    if (code == kMasterRegisteredCode) {
        CompleteRegistration();
        ShowMessage(kMasterMessageRules[code].string_id, severity);
        return 0;
    }
    // Keeps an unknown code from indexing past the rule table. It gets a general text, and neither
    // the window nor the connection is closed.
    if (code >= kMasterMessageCodeCount) {
        ShowMessage(kUnknownMasterMessageString, severity);
        return 1;
    }
    const MasterMessageRule& rule = kMasterMessageRules[code];
    if (rule.close_connect_window)
        CloseConnectWindow();
    // Disconnecting here sets the state to Idle, so a message that ends the session is not
    // followed by the connection-lost error.
    if (rule.disconnect)
        Disconnect();
    ShowMessage(rule.string_id, severity);
    return 1;
}

// Stores the new login in the configuration with an empty password, so the password is not saved
// there. The texts are fetched before ClearLoginFields runs, and the configuration is saved before
// the main menu appears.
void ConnectManager::CompleteRegistration() {
    String reg_login;
    String reg_password;
    GetRegistrationTexts(reg_login, reg_password);
    GameConfig* config = g_data->game_config;
    config->login = reg_login;
    config->password = "";
    config->Save();
    ClearLoginFields();
    ShowMainMenu();
}
