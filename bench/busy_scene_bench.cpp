// A busy in-game scene stepped and drawn as the run loop does it, against the same location with the hero
// alone. The game object runs on the demo pack in a temporary program folder, on the manual clock and the
// null display backend, its game session fed by a quiet stand-in socket. The scene: a 28 x 28 location
// with its floor, misc and objects layers (flowers, butterflies, trees, water), other actors in view (the
// busy scene 40: 20 dressed heroes, 10 guards drawn as heroes from their doll, 10 animals; crowds of 10,
// 50 and 200 in the same shares) walking where they are sent, visual effects and missiles (particle,
// animated and lightning effects, arrows, spell bolts and bee swarms; one effect for every two actors and
// one missile for every four) whose damage leaves hit numbers, the in-game screen's panels over a target,
// and chat lines. Every step sends new walks, replaces the ended effects and missiles, mends worn health
// and adds a chat line now and then, untimed, before the timed step. Counters (microseconds over the timed
// steps): us_median / us_p99: update plus draw without the present; us_median_present / us_p99_present:
// with it (goal: p99 under 1000); us_update, us_world, us_hud, us_present: the medians of the four parts;
// items: draw items per step (median); row_builds: conversions of an image's rows (ImageRuns builds) per
// step on average, and row_builds_late over the second half of the steps (0 when the row caches hold
// every palette, remap and effects a frame draws its images with); actors, effects: what the scene held
// on average; mb_peak: the
// process's peak resident memory from the scene's start to its last step (goal: under 32 for the busy
// scene).
// Steadiness: p99_over_median (us_p99 / us_median; goal: at most 1.25); preempted: the steps during which
// the thread was switched out involuntarily (another process took its core); p99_over_median_kept: the
// same ratio over the other steps; p99_over_median_cpu: over the thread's processor time of each step.
// Against SDL (second argument 1): each step's frame drawn again untimed with its items recorded (it must
// equal the timed frame), then replayed through SDL2 (bench/sdl_frame_replay.h) and as a memcpy of the
// same rows, timed right after the step: us_draw (world and HUD), us_sdl, us_memcpy (medians),
// ratio_sdl = us_draw / us_sdl (goal: at most 1.0), ratio_memcpy = us_draw / us_memcpy;
// p99_over_median_draw and p99_over_median_sdl, the steadiness of our draw and of SDL's replay of the same
// frames (what the frames' own variation and the machine give a drawer that does no more); flushes, and
// the items SDL draws with its colour or alpha modulation (sdl_modulated) or with the nearest operation
// it has (sdl_nearest), per frame, and the share of the pixels SDL drew as we did (sdl_same_pixels)
// (medians). Then the frame's flushes are drawn once more item by item (bench/flush_profile.h; they must
// draw the same frame): us_flush_<kind> and items_<kind> for each kind of piece, us_sort for the sorts of
// the lists, us_flush their sum, us_queue what the draw spent besides (us_draw - us_flush: the game's
// walk over what it draws and the submissions), pixels the screen pixels the items cover (pixels_<kind>
// for each kind: their bounding boxes inside the clip), and
// ns_per_pixel and ns_per_pixel_sdl the draw's and SDL's time per covered pixel (medians).
// BUSY_SCENE_STEPS=PREFIX writes each step's times to PREFIX-<scene>.txt (alone, busy, crowd10, ...)
// (microseconds of update, world, HUD, present, processor time, then the involuntary switches, the draw
// items and the page faults).
#include <benchmark/benchmark.h>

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
#include "bench/flush_profile.h"
#include "bench/sdl_frame_replay.h"
#include "engine/core/ref_ptr.h"
#include "engine/net/socket_manager.h"
#include "engine/net/tcp_socket.h"
#include "engine/pack/pack_dir.h"
#include "engine/render/image_runs.h"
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

namespace {

using lumora::Fixed;
using lumora::i32;
using lumora::u16;
using lumora::u32;
using lumora::u8;
using testserver::Value;

constexpr i32 kPoolSize = 0x159000;
constexpr u32 kStepMs = 33;
constexpr int kWarmUpSteps = 120;
constexpr int kSteps = 1000;

constexpr u16 kHeroId = 1;
constexpr u16 kFirstHero = 100;      // the other heroes: 100 ..
constexpr u16 kFirstMonster = 1000;  // guards and animals: 1000 ..
constexpr u16 kGuardType = 3;        // a monster drawn as a hero from NPC doll 1
// The busy scene's crowd: 40 other actors, half of them heroes, a quarter guards and a quarter animals,
// with a missile for every four and an effect for every two.
constexpr int kBusyCrowd = 40;
constexpr int kEffectLife = 75;  // steps a looping effect is kept before it is replaced
constexpr int kChatEvery = 45;   // steps between chat lines

// The location's cells the camera shows around the hero at (14, 14): where the actors walk.
constexpr int kViewX0 = 9, kViewX1 = 19, kViewY0 = 10, kViewY1 = 18;

// A location with something on every layer across the view: grass and paths on the floor, flowers and
// butterflies on the misc layer, trees on the objects layer, a pond; the middle stays walkable.
const gamedata::WorldLocation& BusyLocation() {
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
gamedata::PackBuilder BenchPack() {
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
    static constexpr u32 kSendSpace = 8192;
    std::vector<u8> incoming_;
    size_t read_ = 0;
    bool connected_ = false;
};

win::LRESULT Procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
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

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

rusage ThreadUsage() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[at];
}

// Starts a new peak of this process's resident memory: the kernel sets it to the present size.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The peak of this process's resident memory (VmHWM) since ResetPeakMemory, in MiB; 0 where unknown.
double PeakMemoryMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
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

    // One timed step: the update as the run loop makes it, the frame in its parts, the present.
    StepTimes Step() {
        StepTimes times;
        const rusage usage = ThreadUsage();
        const double cpu = ThreadSeconds();
        const auto start = bench::Clock::now();
        host::test::Advance(kStepMs);
        system_.update_tick = win::GetTickCount();
        system_.socket_manager->Update();
        game_->Update();
        system_.socket_manager->Update();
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
        benchmark::ClobberMemory();
        times.update = bench::Seconds(start, updated);
        times.world = bench::Seconds(updated, world);
        times.hud = bench::Seconds(world, hud);
        times.present = bench::Seconds(present_start, presented);
        return times;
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

    // Draws the frame of the last step again, its items recorded by the replay and the flush profile;
    // false when it differs from the frame the step drew.
    bool RecordFrame(bench::SdlFrameReplay& replay, bench::FlushProfile& profile) {
        const size_t words = static_cast<size_t>(render().width) * render().height;
        drawn_.assign(render().back_buffer, render().back_buffer + words);
        struct Both {
            bench::SdlFrameReplay* replay;
            bench::FlushProfile* profile;
            static void Observe(void* context, const lumora::Render2D& render, lumora::DrawItem* const* list,
                                i32 count) {
                auto* both = static_cast<Both*>(context);
                bench::SdlFrameReplay::Observe(both->replay, render, list, count);
                bench::FlushProfile::Observe(both->profile, render, list, count);
            }
        } both{&replay, &profile};
        replay.Start(render());
        profile.Start();
        render().flush_observer = &Both::Observe;
        render().flush_observer_context = &both;
        DrawWorld();
        DrawHud();
        replay.Stop(render());
        return std::equal(drawn_.begin(), drawn_.end(), render().back_buffer);
    }

    // The recorded frame's flushes drawn again item by item and timed by kind; false when they do not
    // draw the frame the step drew.
    bool ProfileFlushes(bench::FlushProfile& profile, bench::FlushProfile::Times& times) {
        times = profile.Run(render());
        return std::equal(drawn_.begin(), drawn_.end(), render().back_buffer);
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
    std::vector<u32> drawn_;
};

// Each iteration is one step of the scene; first argument the other actors in view (0: the hero alone,
// 40: the busy scene); second argument 1: each step's frame also replayed through SDL and copied as
// memcpy, timed after it, and its flushes drawn again item by item, timed by kind of piece.
void BM_Scene(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    const bool busy = crowd != 0;
    const bool peer = state.range(1) != 0;
    const std::string name = !busy ? "alone" : crowd == kBusyCrowd ? "busy" : "crowd" + std::to_string(crowd);
    const std::string label = !busy                 ? "hero alone"
                              : crowd == kBusyCrowd ? "busy scene"
                                                    : "crowd of " + std::to_string(crowd);
    ResetPeakMemory();
    Scene scene(crowd);
    if (!scene.ok()) {
        scene.LogHasFailures();
        state.SkipWithError(("the scene did not start: " + scene.first_failure()).c_str());
        return;
    }
    if (!scene.SplitFrameMatches()) {
        state.SkipWithError("the timed parts do not draw the game's frame");
        return;
    }
    std::unique_ptr<bench::SdlFrameReplay> replay;
    bench::FlushProfile profile;
    std::vector<bench::FlushProfile::Times> profiles;
    if (peer) {
        replay = std::make_unique<bench::SdlFrameReplay>(scene.render());
        if (!replay->ok()) {
            state.SkipWithError("no SDL surface");
            return;
        }
    }
    std::vector<double> sdl, copy, flushes, modulated, nearest, same;
    std::vector<StepTimes> steps;
    steps.reserve(kSteps);
    double actors = 0, effects = 0;
    std::vector<double> item_counts, row_builds;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Refill();
        actors += scene.actor_count();
        effects += scene.effect_count();
        const u32 items_before = scene.render().items_flushed;
        state.ResumeTiming();
        const lumora::u64 builds_before = lumora::ImageRuns::Builds();
        const StepTimes times = scene.Step();
        state.SetIterationTime(times.Frame() + times.present);
        row_builds.push_back(static_cast<double>(lumora::ImageRuns::Builds() - builds_before));
        steps.push_back(times);
        item_counts.push_back(scene.render().items_flushed - items_before);
        if (!replay)
            continue;
        state.PauseTiming();
        if (!scene.RecordFrame(*replay, profile)) {
            state.ResumeTiming();
            state.SkipWithError("the recorded frame differs from the timed one");
            break;
        }
        flushes.push_back(replay->flushes());
        modulated.push_back(replay->modulated());
        nearest.push_back(replay->nearest());
        const auto start = bench::Clock::now();
        replay->Replay();
        const auto replayed = bench::Clock::now();
        replay->CopyRows();
        const auto copied = bench::Clock::now();
        benchmark::ClobberMemory();
        sdl.push_back(bench::Seconds(start, replayed));
        copy.push_back(bench::Seconds(replayed, copied));
        same.push_back(replay->SamePixels(scene.render()));
        profiles.emplace_back();
        if (!scene.ProfileFlushes(profile, profiles.back())) {
            state.ResumeTiming();
            state.SkipWithError("the flushes drawn item by item differ from the timed frame");
            break;
        }
        state.ResumeTiming();
    }
    if (state.error_occurred())
        return;
    if (!scene.ok() || scene.LogHasFailures()) {
        state.SkipWithError(("the scene failed: " + scene.first_failure()).c_str());
        return;
    }
    if (const char* shot = getenv("BUSY_SCENE_SHOT"))
        scene.SaveShot((std::string(shot) + "-" + name + ".bmp").c_str());
    if (const char* path = getenv("BUSY_SCENE_STEPS")) {
        std::ofstream out(std::string(path) + "-" + name + ".txt");
        for (size_t i = 0; i < steps.size(); ++i) {
            const StepTimes& t = steps[i];
            out << t.update * 1e6 << ' ' << t.world * 1e6 << ' ' << t.hud * 1e6 << ' ' << t.present * 1e6
                << ' ' << t.cpu * 1e6 << ' ' << t.preemptions << ' ' << item_counts[i] << ' ' << t.faults
                << '\n';
        }
    }
    std::vector<double> frame, with_present, update, world, hud, present;
    for (const StepTimes& t : steps) {
        frame.push_back(t.Frame());
        with_present.push_back(t.Frame() + t.present);
        update.push_back(t.update);
        world.push_back(t.world);
        hud.push_back(t.hud);
        present.push_back(t.present);
    }
    const double n = static_cast<double>(steps.size());
    state.counters["us_median"] = bench::Median(frame) * 1e6;
    state.counters["us_p99"] = Percentile(frame, 0.99) * 1e6;
    state.counters["us_median_present"] = bench::Median(with_present) * 1e6;
    state.counters["us_p99_present"] = Percentile(with_present, 0.99) * 1e6;
    std::vector<double> kept, cpu;
    double preempted = 0;
    for (const StepTimes& t : steps) {
        cpu.push_back(t.cpu);
        if (t.preemptions)
            ++preempted;
        else
            kept.push_back(t.Frame());
    }
    auto steadiness = [](const std::vector<double>& times) {
        const double median = bench::Median(times);
        return median > 0 ? Percentile(times, 0.99) / median : 0;
    };
    state.counters["p99_over_median"] = steadiness(frame);
    state.counters["p99_over_median_kept"] = steadiness(kept);
    state.counters["p99_over_median_cpu"] = steadiness(cpu);
    state.counters["preempted"] = preempted;
    state.counters["us_update"] = bench::Median(update) * 1e6;
    state.counters["us_world"] = bench::Median(world) * 1e6;
    state.counters["us_hud"] = bench::Median(hud) * 1e6;
    state.counters["us_present"] = bench::Median(present) * 1e6;
    state.counters["items"] = bench::Median(item_counts);
    const size_t half = row_builds.size() / 2;
    double builds = 0, late_builds = 0;
    for (size_t i = 0; i < row_builds.size(); ++i) {
        builds += row_builds[i];
        if (i >= half)
            late_builds += row_builds[i];
    }
    state.counters["row_builds"] = builds / n;
    state.counters["row_builds_late"] =
        row_builds.size() > half ? late_builds / double(row_builds.size() - half) : 0;
    state.counters["actors"] = actors / n;
    state.counters["effects"] = effects / n;
    if (!replay) {
        state.counters["mb_peak"] = PeakMemoryMb();
        state.SetLabel(label);
        return;
    }
    std::vector<double> draw;
    for (const StepTimes& t : steps)
        draw.push_back(t.world + t.hud);
    const double draw_median = bench::Median(draw), sdl_median = bench::Median(sdl),
                 copy_median = bench::Median(copy);
    state.counters["us_draw"] = draw_median * 1e6;
    state.counters["us_sdl"] = sdl_median * 1e6;
    state.counters["us_memcpy"] = copy_median * 1e6;
    state.counters["ratio_sdl"] = sdl_median > 0 ? draw_median / sdl_median : 0;
    state.counters["ratio_memcpy"] = copy_median > 0 ? draw_median / copy_median : 0;
    state.counters["p99_over_median_draw"] = steadiness(draw);
    state.counters["p99_over_median_sdl"] = steadiness(sdl);
    state.counters["flushes"] = bench::Median(flushes);
    state.counters["sdl_modulated"] = bench::Median(modulated);
    state.counters["sdl_nearest"] = bench::Median(nearest);
    state.counters["sdl_same_pixels"] = bench::Median(same);
    // The flushes by kind of piece, the sorts, and what is left of the draw: the queueing.
    std::vector<double> flush_total, queue, pixel_counts;
    for (size_t i = 0; i < profiles.size(); ++i) {
        flush_total.push_back(profiles[i].Flush());
        queue.push_back(steps[i].world + steps[i].hud - profiles[i].Flush());
        long long pixels = 0;
        for (long long p : profiles[i].pixels)
            pixels += p;
        pixel_counts.push_back(static_cast<double>(pixels));
    }
    for (int k = 0; k < bench::FlushProfile::kKinds; ++k) {
        std::vector<double> t, n, covered;
        for (const bench::FlushProfile::Times& p : profiles) {
            t.push_back(p.kind[k]);
            n.push_back(p.items[k]);
            covered.push_back(static_cast<double>(p.pixels[k]));
        }
        state.counters[std::string("us_flush_") + bench::FlushProfile::kNames[k]] = bench::Median(t) * 1e6;
        state.counters[std::string("items_") + bench::FlushProfile::kNames[k]] = bench::Median(n);
        state.counters[std::string("pixels_") + bench::FlushProfile::kNames[k]] = bench::Median(covered);
    }
    std::vector<double> sorts;
    for (const bench::FlushProfile::Times& p : profiles)
        sorts.push_back(p.sort);
    state.counters["us_sort"] = bench::Median(sorts) * 1e6;
    state.counters["us_flush"] = bench::Median(flush_total) * 1e6;
    state.counters["us_queue"] = bench::Median(queue) * 1e6;
    const double pixels = bench::Median(pixel_counts);
    state.counters["pixels"] = pixels;
    state.counters["ns_per_pixel"] = pixels > 0 ? draw_median * 1e9 / pixels : 0;
    state.counters["ns_per_pixel_sdl"] = pixels > 0 ? sdl_median * 1e9 / pixels : 0;
    state.SetLabel(label + " against SDL");
}

}  // namespace

BENCHMARK(BM_Scene)
    ->Args({0, 0})
    ->Args({kBusyCrowd, 0})
    ->Args({0, 1})
    ->Args({kBusyCrowd, 1})
    ->Args({10, 1})
    ->Args({50, 1})
    ->Args({200, 1})
    ->Iterations(kSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
