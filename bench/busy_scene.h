// The busy in-game scene of bench_busy_scene: the game object on the demo pack in a temporary program
// folder, on the manual clock and the null display backend, its game session fed by a quiet stand-in
// socket, in a 28 x 28 location with its floor, misc and objects layers, other actors in view walking
// where they are sent, visual effects and missiles whose damage leaves hit numbers, the in-game screen's
// panels over a target, and chat lines; or the same location with the hero alone. Refill keeps it steady
// between steps.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "bench/bench_median.h"
#include "engine/core/ref_ptr.h"
#include "engine/net/socket_manager.h"
#include "engine/net/tcp_socket.h"
#include "engine/pack/pack_dir.h"
#include "engine/render/render2d.h"
#include "engine/render/screen.h"
#include "engine/shell/desktop_display.h"
#include "engine/system/system.h"
#include "host/gx.h"
#include "host/testing.h"
#include "host/testing_net.h"
#include "host/win_user.h"
#include "sources/Actions_Effects/EffectsManager.h"
#include "sources/Actors/BaseActor.h"
#include "sources/FX/DartAnimation.h"
#include "sources/FX/DartSprite.h"
#include "sources/FX/FxData.h"
#include "sources/GameGraphics.h"
#include "sources/GameGui/MenuGame.h"
#include "sources/GamePlay.h"
#include "sources/GameProject.h"
#include "sources/GuiPictureId.h"
#include "sources/Network/MasterEndpoint.h"
#include "tools/gamedata/config_files.h"
#include "tools/gamedata/fixtures.h"
#include "tools/gamedata/game_tables.h"
#include "tools/gamedata/world.h"
#include "tools/testserver/codec.h"
#include "tools/testserver/value.h"

namespace bench::busy {

using lumora::Fixed;
using lumora::i32;
using lumora::u16;
using lumora::u32;
using lumora::u8;
using testserver::Value;

inline constexpr i32 kPoolSize = 0x159000;
inline constexpr u32 kStepMs = 33;
inline constexpr int kWarmUpSteps = 120;

inline constexpr u16 kHeroId = 1;
inline constexpr u16 kFirstHero = 100;      // the other heroes: 100 ..
inline constexpr u16 kFirstMonster = 1000;  // guards and animals: 1000 ..
inline constexpr u16 kGuardType = 3;        // a monster drawn as a hero from NPC doll 1
// The busy scene's crowd: 40 other actors, half of them heroes, a quarter guards and a quarter animals,
// with a missile for every four and an effect for every two.
inline constexpr int kBusyCrowd = 40;
inline constexpr int kEffectLife = 75;  // steps a looping effect is kept before it is replaced
inline constexpr int kChatEvery = 45;   // steps between chat lines

// The location's cells the camera shows around the hero at (14, 14): where the actors walk.
inline constexpr int kViewX0 = 9, kViewX1 = 19, kViewY0 = 10, kViewY1 = 18;

// A location with something on every layer across the view: grass and paths on the floor, flowers and
// butterflies on the misc layer, trees on the objects layer, a pond; the middle stays walkable.
inline const gamedata::WorldLocation& BusyLocation() {
    static const gamedata::WorldLocation location = {
        10, 10, 0, 1, 1, 0, {"TTTTTTTTTTTTTTTTTTTTTTTTTTTT", "T..f....f....T....f....f...T",
                             "T.~~~..f..T....f..T...f....T", "T.~~~~...f....b.....f...T..T",
                             "T..~~..T...f....T...f......T", "T.f....f...T..f...f...T..f.T",
                             "T...T....f....,...f....f...T", "T.f...f....T..,.T....f.....T",
                             "T....T..f....f,....f..T..f.T", "T..f....f.f..f,.f..f..f....T",
                             "T.T..f..f.b..f,..b..f..f.T.T", "T...f..T..f..f,.f..T..f....T",
                             "T.f..f..f..f..,..f..f..f...T", "T..,,,,,,,,,,,,,,,,,,,,,,..T",
                             "T.f..f..f..f..,..f..f..f.f.T", "T...f..T..f..f,.f..T..f....T",
                             "T.T..f..f.b..f,..b..f..f.T.T", "T..f....f.f..f,.f..f..f....T",
                             "T....T..f....f,....f..T..f.T", "T.f...f....T..,.T....f.....T",
                             "T...T....f....,...f....f...T", "T.f....f...T..f...f...T..f.T",
                             "T..~~..T...f....T...f......T", "T.~~~~...f....b.....f...T..T",
                             "T.~~~..f..T....f..T...f....T", "T..f....f....T....f....f...T",
                             "T......f.........f.........T", "TTTTTTTTTTTTTTTTTTTTTTTTTTTT"}};
    return location;
}

// The demo pack with the busy location in place of the demo world and a guard among the monsters.
inline gamedata::PackBuilder BenchPack() {
    gamedata::PackBuilder pack = gamedata::fixtures::MainMenuPack();
    gamedata::fixtures::AddWorldGraphics(pack);
    gamedata::fixtures::AddHeroAnimations(pack);
    gamedata::fixtures::AddMonsterAnimations(pack);
    gamedata::fixtures::AddHelp(pack);
    pack.Add(gamedata::WorldFiles({BusyLocation()}));
    gamedata::GameTables tables = gamedata::DemoGameTables();
    tables.monsters.push_back(gamedata::DollMonster(tables, kGuardType));
    pack.Replace("monsters.dat", tables.Write("monsters.dat"));
    return pack;
}

// The game server's side of the session: what is pushed arrives, what the session sends is dropped. No
// network is touched.
class QuietSocket : public lumora::TcpSocket {
public:
    bool Connect(u32, u16) override {
        connected_ = true;
        return true;
    }
    void Close() override { connected_ = false; }
    bool IsConnected() const override { return connected_; }
    bool IsClosed() const override { return !connected_; }
    bool HasError() const override { return false; }
    u32 GetReceivedSize() const override { return static_cast<u32>(incoming_.size() - read_); }
    u32 Read(void* destination, u32 length, bool peek) override {
        const u32 count = std::min(length, GetReceivedSize());
        if (count)
            memcpy(destination, incoming_.data() + read_, count);
        if (!peek)
            read_ += count;
        if (read_ == incoming_.size()) {
            incoming_.clear();
            read_ = 0;
        }
        return count;
    }
    u32 GetSendSpace() const override { return connected_ ? kSendSpace : 0; }
    u32 Write(const void*, u32 length) override { return connected_ ? std::min(length, kSendSpace) : 0; }
    void Update() override {}

    void Push(const std::vector<u8>& bytes) { incoming_.insert(incoming_.end(), bytes.begin(), bytes.end()); }

private:
    static inline constexpr u32 kSendSpace = 8192;
    std::vector<u8> incoming_;
    size_t read_ = 0;
    bool connected_ = false;
};

inline win::LRESULT Procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return win::DefWindowProcW(window, message, wparam, lparam);
}

// The timings of one step, seconds.
struct StepTimes {
    double update = 0, world = 0, hud = 0, present = 0;
    double cpu = 0;        // the thread's processor time over update, world and HUD: without the preemptions
    long preemptions = 0;  // the thread's involuntary context switches over the same
    long faults = 0;       // and its page faults
    double Frame() const { return update + world + hud; }
};

inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline rusage ThreadUsage() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage;
}

// The game with its session in the location: busy or with the hero alone.
class Scene {
public:
    // crowd: the other actors (0: the hero alone); the missiles and effects grow with it.
    explicit Scene(int crowd)
        : busy_(crowd > 0),
          heroes_(crowd / 2),
          guards_(crowd / 4),
          animals_(crowd - crowd / 2 - crowd / 4),
          missiles_wanted_(static_cast<size_t>(crowd / 4)),
          effects_wanted_(static_cast<size_t>(crowd / 2)),
          random_(20091124) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        host::test::ResetAll();
        host::test::ResetNet();
        host::test::SetModuleFileName((std::string(folder_.path()) + "program").c_str());
        host::test::SetInstanceNamespace(busy_ ? "busyscene-busy" : "busyscene-empty");
        host::test::UseManualClock(true);
        host::test::SetTickBase(1000);
        host::test::ConnectRule refuse_all;
        refuse_all.refuse = true;
        host::test::AddConnectRule(refuse_all);
        SetMasterEndpointForTests("127.0.0.1", 1);

        gamedata::ConfigFile config;
        config.language_id = 0;
        config.help_hints = 0;
        config.agreement = {0, 4, 4};
        const gamedata::Bytes config_bytes = gamedata::WriteConfigFile(config);
        std::ofstream(std::string(folder_.path()) + "dm_common.cfg", std::ios::binary)
            .write(reinterpret_cast<const char*>(config_bytes.data()),
                   static_cast<std::streamsize>(config_bytes.size()));
        BenchPack().WriteTo(folder_.path(), gamedata::PackWriter::Compression::kStored);

        lumora::DesktopDisplay::SetScreenSize(320, 240);
        lumora::Screen::ReadFormat();
        const bool wide = lumora::Screen::GetProperties().format & win::kGxFormat888;
        system_.Init("Duskmere", kPoolSize);
        system_.SetPackDir(&pack_);
        if (!pack_.OpenPack(lumora::WString(u"duskmere.pak")))
            return;
        OpenWindow();
        game_.reset(static_cast<GameProject*>(CreateGame(&system_)));
        if (!window_ || !game_->render->Init(wide ? 8 : 5, wide ? 8 : 6, wide ? 8 : 5))
            return;
        lumora::Screen::Open(window_);
        if (!game_->Init())
            return;
        game_->game_gui.CloseAll();
        ok_ = EnterWorld();
    }
    ~Scene() {
        if (game_) {
            DestroyGamePlay(&game_->global_data);
            game_.reset();
        }
        lumora::Screen::Close();
        if (window_)
            win::DestroyWindow(window_);
        system_.SetPackDir(nullptr);
        system_.Shutdown();
        ResetMasterEndpointForTests();
        host::test::ResetNet();
        host::test::ResetAll();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool ok() const { return ok_ && !system_.IsQuitRequested(); }
    GamePlay& play() { return *game_->global_data.game_play; }
    lumora::Render2D& render() { return *game_->render; }
    // Whether the log holds an assertion or an error line.
    bool LogHasFailures() const {
        std::ifstream in(std::string(folder_.path()) + "Duskmere_systemlog.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.find("assert") != std::string::npos || line.find("ERROR") != std::string::npos) {
                first_failure_ = line;
                return true;
            }
        }
        return false;
    }
    const std::string& first_failure() const { return first_failure_; }
    // Writes what the window shows as a BMP file.
    void SaveShot(const char* path) const {
        host::test::Image image;
        if (host::test::WindowImage(window_, &image))
            host::test::SaveBmp(path, image);
    }

    // The untimed part of a step: walks, effects, missiles, health and chat for the busy scene.
    void Refill() {
        ++step_;
        if (!busy_)
            return;
        // Two actors a step get a new destination in view: each walks anew about every 20 steps.
        for (int i = 0; i < 2; ++i) {
            const u16 id = others_[next_walker_++ % others_.size()];
            socket_->Push(
                Packet("SVP_MOVE", {{"actor_id", id}, {"dest_pos", FreeCellInView()}, {"attack_range", 1}}));
        }
        for (u16 id : others_) {
            BaseActor* actor = play().FindActor(id);
            if (actor && actor->health < 15)
                actor->SetHealth(static_cast<lumora::i16>(actor->max_health));
        }
        EndOldEffects();
        while (play().darts.size() < missiles_wanted_)
            LaunchMissile();
        bool started = true;
        while (started && play().fx_manager.fx_list.size() < effects_wanted_)
            started = StartEffect();
        if (step_ % kChatEvery == 0)
            AddChatLine();
    }

    // The update as the run loop makes it: the clock moved on a step, the sockets and the game updated.
    void Update() {
        host::test::Advance(kStepMs);
        system_.update_tick = win::GetTickCount();
        system_.socket_manager->Update();
        game_->Update();
        system_.socket_manager->Update();
    }

    // One timed step: the update as the run loop makes it, the frame in its parts, the present.
    StepTimes Step() {
        StepTimes times;
        const rusage usage = ThreadUsage();
        const double cpu = ThreadSeconds();
        const auto start = bench::Clock::now();
        Update();
        const auto updated = bench::Clock::now();
        DrawWorld();
        const auto world = bench::Clock::now();
        DrawHud();
        const auto hud = bench::Clock::now();
        times.cpu = ThreadSeconds() - cpu;
        const rusage used = ThreadUsage();
        times.preemptions = used.ru_nivcsw - usage.ru_nivcsw;
        times.faults = used.ru_minflt + used.ru_majflt - usage.ru_minflt - usage.ru_majflt;
        const auto present_start = bench::Clock::now();
        render().Present();
        const auto presented = bench::Clock::now();
        asm volatile("" : : : "memory");  // the steps are not moved across the clock's reads
        times.update = bench::Seconds(start, updated);
        times.world = bench::Seconds(updated, world);
        times.hud = bench::Seconds(world, hud);
        times.present = bench::Seconds(present_start, presented);
        return times;
    }

    // The world as the in-game screen draws it first, on the cleared back buffer.
    void DrawWorld() {
        render().SetColor(0x000);
        render().Clear();
        play().DrawWorld();
    }
    // Every window with the in-game screen leaving the world out: its overlays, panels and chat.
    void DrawHud() {
        GamePlay& session = play();
        session.state = GamePlayState::HeroChoice;
        game_->game_gui.DrawAll(&render());
        session.state = GamePlayState::InGame;
    }

    // The frame the game object draws (the back buffer cleared, every window) equals the frame of the two
    // parts the steps time.
    bool SplitFrameMatches() {
        render().SetColor(0x000);
        render().Clear();
        game_->game_gui.DrawAll(&render());
        const std::vector<u32> whole(render().back_buffer,
                                     render().back_buffer + render().width * render().height);
        DrawWorld();
        DrawHud();
        return std::equal(whole.begin(), whole.end(), render().back_buffer);
    }

    u32 actor_count() const { return static_cast<u32>(game_->global_data.game_play->actors.size()); }
    u32 effect_count() const {
        const GamePlay& session = *game_->global_data.game_play;
        return static_cast<u32>(session.darts.size() + session.fx_manager.fx_list.size());
    }

private:
    static std::vector<u8> Packet(std::string_view record, const testserver::FieldValues& fields) {
        return testserver::Encode(record, fields);
    }

    void OpenWindow() {
        win::WNDCLASSW window_class{};
        window_class.style = win::CS_HREDRAW | win::CS_VREDRAW;
        window_class.wnd_proc = &Procedure;
        window_class.class_name = u"BusyScene";
        win::RegisterClassW(&window_class);
        window_ = win::CreateWindowExW(0, u"BusyScene", u"Busy scene", 0x008A0008, win::CW_USEDEFAULT, 0,
                                       2 * 320 + 6, 2 * 240 + 6 + 19, nullptr, nullptr, nullptr, nullptr);
        if (window_)
            win::ShowWindow(window_, win::SW_SHOWNORMAL);
        win::MSG msg;
        while (win::PeekMessageW(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            win::TranslateMessage(&msg);
            win::DispatchMessageW(&msg);
        }
    }

    // The hero's session on the stand-in socket, the hero entered at (14, 14), the others added and
    // a target chosen; then the warm-up steps.
    bool EnterWorld() {
        GlobalData& data = game_->global_data;
        static const u8 kCode[kSessionCodeSize] = {0x30, 0x31, 0x32};
        static const u8 kLoopback[4] = {127, 0, 0, 1};
        data.game_play = new GamePlay;
        if (play().Init("tester", &data, kCode, kLoopback, 1, u"Northwind") != 1)
            return false;
        play().main_player_id = kHeroId;
        socket_ = lumora::RefPtr<QuietSocket>(new QuietSocket);
        play().net_client.tcp_socket = socket_.Get();
        socket_->Connect(0, 0);
        socket_->Push(Packet("SVP_INIT_HERO", {{"name", "Aldric"},
                                               {"speed", 0x10000},
                                               {"actor_id", kHeroId},
                                               {"health", 90},
                                               {"max_health", 120},
                                               {"energy", 40},
                                               {"max_energy", 60},
                                               {"hair_color", 1},
                                               {"class_id", 0},
                                               {"faction", 2},
                                               {"gender", 1},
                                               {"hair_style", 1}}));
        socket_->Push(Packet("SVP_ENTER_LOCATION", {{"lpos", testserver::Cell{14, 14}},
                                                    {"wpos", testserver::Location{10, 10, 0}}}));
        for (int i = 0; i < 10 && play().state != GamePlayState::InGame; ++i)
            Step();
        if (play().state != GamePlayState::InGame)
            return false;
        if (busy_)
            AddOthers();
        for (int i = 0; i < kWarmUpSteps && !system_.IsQuitRequested(); ++i) {
            Refill();
            Step();
        }
        return !system_.IsQuitRequested();
    }

    testserver::Cell FreeCellInView() {
        for (;;) {
            const int x = kViewX0 + static_cast<int>(random_() % (kViewX1 - kViewX0 + 1));
            const int y = kViewY0 + static_cast<int>(random_() % (kViewY1 - kViewY0 + 1));
            if (BusyLocation().rows[y][x] != 'T' && BusyLocation().rows[y][x] != '~' && !(x == 14 && y == 14))
                return testserver::Cell{static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
        }
    }

    // Heroes with their appearance, doll and status, then guards and animals, all in view.
    void AddOthers() {
        static const char* const kNames[] = {"Wynne",   "Osric",  "Brenna", "Cedric", "Elowen",
                                             "Garrick", "Isolde", "Merek",  "Rowena", "Tamsin"};
        std::vector<Value> hero_ids;
        for (int i = 0; i < heroes_; ++i) {
            const u16 id = static_cast<u16>(kFirstHero + i);
            const testserver::Cell at = FreeCellInView();
            // Helmet, sword or bow, jacket and shield on every other hero.
            const std::vector<Value> items = {0, i % 3 ? 22 : 0, i % 2 ? 1 : 2, 20, i % 2 ? 21 : 0, 0, 0};
            socket_->Push(Packet("SVP_HERO_PERSISTENT_DATA", {{"hero_id", id}, {"name", kNames[i % 10]}}));
            socket_->Push(Packet("SVP_HERO_APPEARANCE", {{"actor_id", id},
                                                         {"hair_color", i % 4},
                                                         {"class_id", i % 3},
                                                         {"faction_id", 1 + i % 4},
                                                         {"gender", i % 2},
                                                         {"hair_style", i % 3}}));
            socket_->Push(Packet("SVP_HERO_DOLL", {{"hero_id", id}, {"items", Value::List(items)}}));
            socket_->Push(Packet("SVP_HERO_STATUS", {{"actor_id", id},
                                                     {"health", 80},
                                                     {"max_health", 100},
                                                     {"energy", 20},
                                                     {"max_energy", 30},
                                                     {"curr_pos", at},
                                                     {"dest_pos", at},
                                                     {"speed", 0x10000},
                                                     {"attack_range", 1},
                                                     {"rank", i % 12}}));
            hero_ids.push_back(id);
            others_.push_back(id);
        }
        socket_->Push(Packet("SVP_ADD_ENEMY_HEROES", {{"ids", Value::List(hero_ids)}}));
        for (int i = 0; i < guards_ + animals_; ++i) {
            const u16 id = static_cast<u16>(kFirstMonster + i);
            const testserver::Cell at = FreeCellInView();
            const int type = i < guards_ ? kGuardType : 1 + i % 2;
            socket_->Push(Packet("SVP_ADD_MONSTER", {{"actor_id", id},
                                                     {"speed", 0xC000},
                                                     {"monster_type_id", type},
                                                     {"curr_pos", at},
                                                     {"dest_pos", at},
                                                     {"health", 60},
                                                     {"max_health", 60},
                                                     {"energy", 10},
                                                     {"max_energy", 10},
                                                     {"attack_range", 1}}));
            others_.push_back(id);
        }
        Step();
        // The hero's target fills the target panel.
        if (BaseActor* target = play().FindActor(static_cast<u16>(kFirstMonster + guards_)))
            play().local_player->SetTarget(target);
    }

    BaseActor* RandomOther() { return play().FindActor(others_[random_() % others_.size()]); }

    // A missile from one actor to another carrying a hit of 1..9 to its victim: an arrow, a fire or ice
    // arrow, a spell bolt, or a bee swarm.
    void LaunchMissile() {
        BaseActor* attacker = RandomOther();
        BaseActor* victim = RandomOther();
        if (!attacker || !victim || attacker == victim)
            return;
        GlobalData* g_data = &game_->global_data;
        lumora::Picture** const* runs = g_data->game_graphics->animation_runs;
        DartBase* missile = nullptr;
        switch (missiles_++ % 4) {
            case 0: {
                auto* arrow = new DartSprite;
                arrow->SetGlobalData(g_data);
                arrow->SetPicture(g_data->game_graphics->pictures[GPI_ARROW_BOW]);
                missile = arrow;
                break;
            }
            case 1: {
                auto* arrow = new DartAnimation;
                arrow->SetGlobalData(g_data);
                arrow->SetFlightAnimation(runs[missiles_ % 8 < 4 ? GPI_ARROW_FIRE : GPI_ARROW_ICE], nullptr);
                missile = arrow;
                break;
            }
            case 2: {
                auto* bolt = new DartAnimation;
                bolt->SetGlobalData(g_data);
                bolt->SetFlightAnimation(runs[GPI_EFFECT_0 + 6], runs[GPI_EFFECT_0 + 7]);
                missile = bolt;
                break;
            }
            default:
                missile = new DartBase;
                missile->SetGlobalData(g_data);
                break;
        }
        lumora::Vector<EffectData> effects;
        EffectData hit;
        hit.actor_id = static_cast<u16>(victim->actor_id);
        hit.effect_id = EffectTypes::Damage;
        hit.data[0] = static_cast<u8>(missiles_ % 3);      // the damage type
        hit.data[1] = static_cast<u8>(1 + random_() % 9);  // the amount, low byte
        effects.push_back(hit);
        missile->Launch(static_cast<u32>(attacker->actor_id), static_cast<u32>(victim->actor_id), 0,
                        lumora::Point{0, -16}, effects, 6 * lumora::kFixedOne);
        play().darts.push_back(missile);
        if (missiles_ % 4 == 0)
            play().fx_manager.PlayFx(FxType::DartBees, missile, FixedPoint{}, nullptr, 0);
    }

    // An effect of the next kind on a random actor (a beam to another, a jump trail to another's cell);
    // false when none could start.
    bool StartEffect() {
        static const i32 kKinds[] = {FxType::Blood,
                                     FxType::Burning,
                                     10,
                                     FxType::Beam,
                                     12,
                                     FxType::Swamp,
                                     15,
                                     FxType::BuffBees,
                                     21,
                                     FxType::Sprint,
                                     25,
                                     FxType::BuffGlow,
                                     29,
                                     FxType::Stun,
                                     30,
                                     FxType::Sleep,
                                     FxType::Blink,
                                     FxType::ByFacing,
                                     FxType::Chained,
                                     FxType::Charge};
        BaseActor* owner = RandomOther();
        BaseActor* other = RandomOther();
        if (!owner || !other)
            return false;
        const i32 kind = kKinds[effects_++ % (sizeof(kKinds) / sizeof(kKinds[0]))];
        FixedPoint at;
        if (kind == FxType::Charge) {
            at.x = other->CellPosition().x * lumora::kFixedOne;
            at.y = other->CellPosition().y * lumora::kFixedOne;
        }
        FxBase* fx = play().fx_manager.PlayFx(kind, owner, at, kind == FxType::Beam ? other : nullptr, 0);
        if (!fx)
            return false;
        started_.push_back({fx->handle, step_});
        return true;
    }
    void EndOldEffects() {
        FxManager& manager = play().fx_manager;
        for (size_t i = 0; i < started_.size();) {
            FxBase* fx = manager.Find(started_[i].handle);
            if (fx && step_ - started_[i].step > kEffectLife)
                manager.Remove(fx);
            if (!fx || step_ - started_[i].step > kEffectLife) {
                started_[i] = started_.back();
                started_.pop_back();
            } else {
                ++i;
            }
        }
    }

    void AddChatLine() {
        static const char16_t* const kLines[] = {
            u"Wynne: the wolves are back at the pond", u"Osric: need a healer by the east path",
            u"Brenna: selling a bow, cheap", u"Cedric: who has the key to the tower?",
            u"Elowen: group forming for the ruins, two more"};
        game_->game_gui.menu_game->chat_console.AddLine(lumora::WString(kLines[chat_++ % 5]));
    }

    struct Started {
        FxHandle handle;
        int step;
    };

    bool busy_;
    int heroes_, guards_, animals_;
    size_t missiles_wanted_, effects_wanted_;
    bool ok_ = false;
    std::mt19937 random_;
    host::test::TempProgramFolder folder_;
    lumora::System system_;
    lumora::PackDir pack_{&system_};
    std::unique_ptr<GameProject> game_;
    win::HWND window_ = nullptr;
    lumora::RefPtr<QuietSocket> socket_;
    std::vector<u16> others_;
    std::vector<Started> started_;
    size_t next_walker_ = 0;
    int step_ = 0;
    u32 missiles_ = 0;
    u32 effects_ = 0;
    u32 chat_ = 0;
    mutable std::string first_failure_;
};

}  // namespace bench::busy
