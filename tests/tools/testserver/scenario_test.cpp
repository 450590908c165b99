// The scenario text format: values, declarations, rules, steps, errors by line, and loading into a server.
#include "tools/testserver/scenario.h"

#include <gtest/gtest.h>

#include <tuple>

#include "tools/testserver/server.h"

namespace testserver {
namespace {

// One row of the syntax table: `text` is parsed, compared with `value`, and printed again.
// `printed` is a column of its own because several spellings share one printed form: 0x1f comes
// back as 31, and a bare nw comes back in quotes.
struct ValueCase {
    const char* name;
    const char* text;
    Value value;
    const char* printed;  // ToString of the parsed value
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of ValueCase. Without it a failing case would be shown as a dump of the struct's raw bytes
// instead of its name.
void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.name;
}

class ValueSyntax : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueSyntax, ParsesAndPrintsBack) {
    const ValueCase& c = GetParam();
    Value parsed = ParseValue(c.text);
    EXPECT_EQ(parsed, c.value) << parsed.ToString();
    EXPECT_EQ(parsed.ToString(), c.printed);
    // The printed form must itself be readable and give an equal value. For 0x1f the path is 31,
    // then "31", then 31 again. A change to ToString that the parser cannot follow fails here even
    // if `printed` was updated with it.
    EXPECT_EQ(ParseValue(parsed.ToString()), parsed);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ValueSyntax,
    testing::Values(
        ValueCase{"decimal", "12", 12, "12"}, ValueCase{"negative", "-3", -3, "-3"},
        ValueCase{"hex_number", "0x1f", 31, "31"}, ValueCase{"real", "1.5", 1.5, "1.5"},
        ValueCase{"quoted", "\"North wind\"", "North wind", "\"North wind\""},
        ValueCase{"escapes", R"("a\"b\\c\x01\u00e9")", "a\"b\\c\x01\xc3\xa9", R"("a\"b\\c\x01é")"},
        ValueCase{"bare_word", "nw", "nw", "\"nw\""},
        ValueCase{"bytes", "hex:00ff10", Value::Raw({0x00, 0xff, 0x10}), "hex:00ff10"},
        ValueCase{"cell", "12,7", Cell{12, 7}, "12,7"},
        ValueCase{"location", "128,128,0", Location{128, 128, 0}, "128,128,0"},
        ValueCase{"elements", "10:1:100,11:2:5",
                  Value::List({Value::List({10, 1, 100}), Value::List({11, 2, 5})}), "10:1:100,11:2:5"},
        ValueCase{"one_element", "10:1:100", Value::List({Value::List({10, 1, 100})}), "10:1:100"},
        ValueCase{"texts", "\"Ann\",\"a,b\"", Value::List({"Ann", "a,b"}), "\"Ann\",\"a,b\""},
        ValueCase{"wildcard", "*,7", Value::List({Value::Any(), 7}), "*,7"},
        ValueCase{"empty", "", Value::List({}), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain test may share the name of the parameterized suite, since the instantiated cases run
// under Values/ValueSyntax. The texts are an open quote, an odd count of hex digits, letters that
// are not hex, a bare word with an equals sign, and an unknown escape. Each must throw instead of
// passing as a bare word.
TEST(ValueSyntax, RefusesMalformedValues) {
    for (const char* text : {"\"open", "hex:0", "hex:zz", "a=b", "\"bad\\q\""})
        EXPECT_THROW(ParseValue(text), Error) << text;
}

// The pattern is the left side and the received value the right. The list *,7 is compared with a
// Cell item by item, so 3,7 fits and 3,8 does not. A single number fits a list of exactly one
// equal item, 2 fits the real 2.0, and text must be equal as a whole: a common beginning is not
// enough.
TEST(ValueMatching, WildcardsAndSingleItemLists) {
    EXPECT_TRUE(ParseValue("*,7").Matches(Value(Cell{3, 7})));
    EXPECT_FALSE(ParseValue("*,7").Matches(Value(Cell{3, 8})));
    EXPECT_TRUE(Value(5).Matches(Value::List({5})));
    EXPECT_FALSE(Value(5).Matches(Value::List({5, 6})));
    EXPECT_TRUE(Value(2).Matches(Value(2.0)));
    EXPECT_FALSE(Value("Ann").Matches(Value("Anne")));
}

// The example of the format's description, whole.
const char kExample[] = R"(
option seed 7                  # challenges, codes, wander paths
option strict on
world demo                     # the shared world module
account tester password=secret1
server 1 name="Northwind" flag=nw online=1 load=1 heroes=2/6
server 2 name="Southmere" flag=sm online=0
hero 11 account=tester server=1 name="Ann" class=2 faction=3 gender=1 hair=2 color=1 items=0,0,10,20,0,0,0
use stock master
use stock game
on game CLP_ACTION kind=2 target=701 -> stock shop 10,11,12
expect master CLP_MASTER_GET_SERVERS
expect master CLP_MASTER_CONNECT_TO_GAME srv_id=1
expect game CLP_SELECT_HERO id=11
mark in-world
expect game CLP_ACTION kind=1 target=501 within 20s
fight game monster=501 rounds=3 hero_damage=4 monster_damage=15 kill=yes
send game SVP_MESSAGE severity=0 code=2
)";

TEST(ScenarioText, ParsesDeclarationsRulesAndSteps) {
    Scenario scenario = ParseScenario(kExample);
    EXPECT_EQ(scenario.seed, 7u);
    EXPECT_EQ(scenario.strict, true);
    EXPECT_EQ(scenario.worlds, std::vector<std::string>{"demo"});
    ASSERT_EQ(scenario.accounts.size(), 1u);
    EXPECT_EQ(scenario.accounts[0].name, "tester");
    EXPECT_EQ(scenario.accounts[0].password, "secret1");

    // The sizes are checked with ASSERT, which leaves the test at once; with EXPECT the indexing
    // that follows would read past the end of a list that came out too short.
    ASSERT_EQ(scenario.servers.size(), 2u);
    const GameServer& north = scenario.servers[0];
    EXPECT_EQ(north.id, 1u);
    EXPECT_EQ(north.name, "Northwind");
    EXPECT_EQ(north.flag, "nw");
    EXPECT_EQ(north.online, 1);
    EXPECT_EQ(north.load, 1);
    EXPECT_EQ(north.heroes_first, 2);
    EXPECT_EQ(north.heroes_second, 6);
    EXPECT_EQ(scenario.servers[1].online, 0);

    ASSERT_EQ(scenario.heroes.size(), 1u);
    const Hero& ann = scenario.heroes[0];
    EXPECT_EQ(ann.id, 11u);
    EXPECT_EQ(ann.account, "tester");
    EXPECT_EQ(ann.name, "Ann");
    EXPECT_EQ(ann.server_id, 1u);
    EXPECT_EQ(ann.class_id, 2);
    EXPECT_EQ(ann.faction, 3);
    EXPECT_EQ(ann.gender, 1);
    EXPECT_EQ(ann.hair_style, 2);
    EXPECT_EQ(ann.hair_color, 1);
    EXPECT_EQ(ann.items, (std::array<uint16_t, 7>{0, 0, 10, 20, 0, 0, 0}));

    EXPECT_EQ(scenario.uses, (std::vector<std::string>{"master", "game"}));
    ASSERT_EQ(scenario.rules.size(), 1u);
    const RuleDecl& rule = scenario.rules[0];
    EXPECT_EQ(rule.session.ToString(), "game");
    EXPECT_EQ(rule.record, "CLP_ACTION");
    // Filter values are parsed into typed values, so they are compared with numbers here. The
    // arguments of a stock action, checked below, stay text: 10,11,12 is one word and is not split
    // at its commas.
    EXPECT_EQ(rule.filters, (FieldValues{{"kind", 2}, {"target", 701}}));
    ASSERT_EQ(rule.actions.size(), 1u);
    EXPECT_EQ(rule.actions[0].kind, Action::Kind::kStock);
    EXPECT_EQ(rule.actions[0].name, "shop");
    EXPECT_EQ(rule.actions[0].args, std::vector<std::string>{"10,11,12"});
    EXPECT_EQ(rule.line, 11);

    // Comparing the printed steps checks their order and their fields in one go. Declarations,
    // `use` lines and rules add no steps. Printing normalises durations, so `within 20s` reads
    // 20000ms.
    std::vector<std::string> steps;
    for (const Step& step : scenario.steps)
        steps.push_back(step.ToString());
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "expect master CLP_MASTER_GET_SERVERS",
                         "expect master CLP_MASTER_CONNECT_TO_GAME srv_id=1",
                         "expect game CLP_SELECT_HERO id=11",
                         "mark in-world",
                         "expect game CLP_ACTION kind=1 target=501 within 20000ms",
                         "fight game monster=501 rounds=3 hero_damage=4 monster_damage=15 kill=yes",
                         "send game SVP_MESSAGE severity=0 code=2",
                     }));
    // The parser knows no macros, so it keeps a step word it does not recognise, with its
    // arguments, as a macro. Whether the name exists is settled when a server loads the scenario.
    EXPECT_EQ(scenario.steps[5].kind, Step::Kind::kMacro);
    EXPECT_EQ(scenario.steps[6].line, 18);
}

TEST(ScenarioText, ParsesTheRemainingForms) {
    Scenario scenario = ParseScenario(
        "option strict off\n"
        "allow CLP_PONG\n"
        "allow master CLP_MASTER_PONG\n"
        "spawn monster 501 type=3 cell=4,5\n"
        "sms phone=\"5551230\" message=\"DM GOLD\" description=\"100 gold\" price=\"1 EUR\"\n"
        "registration channel=7 event=0 code=\"0427\" refuse=5\n"
        "on game:2 CLP_CHAT_MSG text=* -> send SVP_CHAT_MSG text=\"echo\"; close ; fail \"why not\"\n"
        "send-raw game 0401 ffff\n"
        "wait 250ms\n"
        "wait 2s\n"
        "close master\n");
    EXPECT_EQ(scenario.strict, false);
    ASSERT_EQ(scenario.allows.size(), 2u);
    // The session of an `allow` line is optional: with a packet name alone it stays empty, and
    // `allow master ...` sets it.
    EXPECT_FALSE(scenario.allows[0].session.has_value());
    EXPECT_EQ(scenario.allows[1].session->ToString(), "master");
    ASSERT_EQ(scenario.spawns.size(), 1u);
    // A spawn line is kept as its separate words, without reading the keys, so a wrong key or
    // value in one gives no error at this stage.
    EXPECT_EQ(scenario.spawns[0].args, (std::vector<std::string>{"monster", "501", "type=3", "cell=4,5"}));
    ASSERT_EQ(scenario.sms_offers.size(), 1u);
    EXPECT_EQ(scenario.sms_offers[0].phone, "5551230");
    EXPECT_EQ(scenario.sms_offers[0].message, "DM GOLD");
    EXPECT_EQ(scenario.sms_offers[0].description, "100 gold");
    EXPECT_EQ(scenario.sms_offers[0].price, "1 EUR");
    ASSERT_TRUE(scenario.registration);
    EXPECT_EQ(scenario.registration->channel_id, 7u);
    EXPECT_EQ(scenario.registration->event_id, 0u);
    // The code is held as text, which keeps its leading zero; as a number 0427 would become 427,
    // and a code of three digits is refused.
    EXPECT_EQ(scenario.registration->picture_code, "0427");
    EXPECT_EQ(scenario.registration->refuse, 5);
    // A bare `registration` line still creates the declaration, but leaves the channel unset. An
    // unset channel is thus distinct from channel 0, just as event=0 above is a value that was
    // given.
    EXPECT_FALSE(ParseScenario("registration\n").registration->channel_id);
    const RuleDecl& rule = scenario.rules.at(0);
    EXPECT_EQ(rule.session.server_id, 2u);
    // Semicolons part the actions, with or without a space before them, and the actions keep the
    // order of the text.
    ASSERT_EQ(rule.actions.size(), 3u);
    EXPECT_EQ(rule.actions[0].kind, Action::Kind::kSend);
    EXPECT_EQ(rule.actions[0].fields, (FieldValues{{"text", "echo"}}));
    EXPECT_EQ(rule.actions[1].kind, Action::Kind::kClose);
    EXPECT_EQ(rule.actions[2].reason, "why not");
    ASSERT_EQ(scenario.steps.size(), 4u);
    // The hex groups of `send-raw` are joined in order and the space between them adds nothing:
    // 0401 ffff gives four bytes.
    EXPECT_EQ(scenario.steps[0].raw, (Bytes{0x04, 0x01, 0xff, 0xff}));
    EXPECT_EQ(scenario.steps[1].ms, 250);
    EXPECT_EQ(scenario.steps[2].ms, 2000);
    EXPECT_EQ(scenario.steps[3].ToString(), "close master");
}

TEST(ScenarioText, PlacesAHeroInTheWorld) {
    // The quest scenarios give their hero no location or cell and rely on these defaults: their
    // wolves at 16,9 and 15,10 are beside the hero only because he stands on 15,9 in 10,10,0.
    // Changing the defaults breaks those tests too.
    const Hero plain = ParseScenario("hero 11 account=a").heroes.at(0);
    EXPECT_EQ(plain.place, (Place{10, 10, 0}));
    EXPECT_EQ(plain.cell, (Cell{15, 9}));
    EXPECT_EQ(plain.extra_slots, 0);
    const Hero hero = ParseScenario(
                          "hero 11 account=a location=11,10,0 cell=0,12 health=80,100 energy=30,40 "
                          "speed=32768 gold=1234 money2=9 reputation=500 bag=60 items=0,0,1 "
                          "inventory=2:1:1:80,4:21:1:100,20:80:15:0")
                          .heroes.at(0);
    EXPECT_EQ(hero.place, (Place{11, 10, 0}));
    EXPECT_EQ(hero.cell, (Cell{0, 12}));
    EXPECT_EQ(std::tie(hero.health, hero.max_health, hero.energy, hero.max_energy),
              std::make_tuple(80, 100, 30, 40));
    EXPECT_EQ(hero.speed, 32768);
    EXPECT_EQ(hero.gold, 1234u);
    EXPECT_EQ(hero.reputation, 500u);
    // `bag` is the whole size, of which 54 slots are the base, so bag=60 leaves 60 - 54 = 6 extra
    // slots.
    EXPECT_EQ(hero.extra_slots, 6);
    EXPECT_EQ(hero.second_amount, 9u);
    ASSERT_EQ(hero.inventory.size(), 3u);
    // An inventory entry reads slot:item:count:durability and the map is keyed by slot, so
    // 20:80:15:0 is fifteen of item 80 in slot 20. Slot 2 is named by both `items` and
    // `inventory`, which is accepted because both say item 1.
    const ItemStack& potions = hero.inventory.at(20);
    EXPECT_EQ(std::tie(potions.item_id, potions.count, potions.durability), std::make_tuple(80, 15, 0));
    EXPECT_EQ(hero.inventory.at(2).durability, 80);
    // The worn doll slots join the visible equipment.
    EXPECT_EQ(hero.items, (std::array<uint16_t, 7>{0, 0, 1, 0, 21, 0, 0}));
}

// A single faulty line and a fragment of the error it must raise. Only the fragment is searched
// for, so the rest of the wording may change freely.
struct BadLine {
    const char* name;
    const char* text;
    const char* message;
};

void PrintTo(const BadLine& c, std::ostream* out) {
    *out << c.name;
}

class ScenarioErrors : public testing::TestWithParam<BadLine> {};

TEST_P(ScenarioErrors, NameTheLineAndTheFault) {
    const BadLine& c = GetParam();
    try {
        ParseScenario(std::string("# first line\n") + c.text);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("line 2: ", 0), 0u) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
}

// Many rows sit one step outside a limit: id 65536, cell 28, slot 134, a name of 11 bytes, a
// description of 31 characters. The two bag rows expect different messages because two checks
// apply: 135 already fails as a number in 0..134, while 53 passes that and fails the lower limit
// of 54. A known packet used on the wrong server or in the wrong direction has its own message,
// apart from that for an unknown name.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioErrors,
    testing::Values(BadLine{"session", "expect lobby CLP_MASTER_LOGIN", "not a session"},
                    BadLine{"unknown_packet", "expect master CLP_MASTER_HELLO",
                            "no packet named CLP_MASTER_HELLO"},
                    BadLine{"wrong_server", "expect master CLP_MOVE",
                            "CLP_MOVE is not a client packet of the master server"},
                    BadLine{"wrong_direction", "send game CLP_MOVE",
                            "CLP_MOVE is not a server packet of the game server"},
                    BadLine{"unknown_field", "expect game CLP_MOVE speed=3", "CLP_MOVE has no field speed"},
                    BadLine{"filter_misfit", "expect game CLP_MOVE dest=12", "not a cell"},
                    BadLine{"send_misfit", "send game SVP_MESSAGE code=70000", "out of range"},
                    BadLine{"duration", "wait 5min", "not a duration"},
                    BadLine{"within", "expect game CLP_MOVE within soon", "not a duration"},
                    BadLine{"option", "option speed 3", "unknown option"},
                    BadLine{"server_key", "server 1 colour=red", "unknown key colour"},
                    BadLine{"heroes", "server 1 heroes=26", "not first/second"},
                    BadLine{"server_flag", "server 1 flag=abcde", "longer than 4 bytes"},
                    BadLine{"sms_description", "sms description=\"1234567890123456789012345678901\"",
                            "longer than 30 characters"},
                    BadLine{"sms_key", "sms phone=\"1\" colour=red", "unknown key colour"},
                    BadLine{"picture_code", "registration code=\"12a4\"", "is not four digits"},
                    BadLine{"short_picture_code", "registration code=427", "is not four digits"},
                    BadLine{"hero_account", "hero 11 name=\"Ann\"", "hero needs account="},
                    BadLine{"hero_items", "hero 11 account=a items=1,2,3,4,5,6,7,8", "at most 7"},
                    BadLine{"hero_id", "hero 65536 account=a", "hero id 65536 is not a number in 1..65535"},
                    BadLine{"hero_name", "hero 11 account=a name=\"Bartholomew\"", "longer than 10 bytes"},
                    BadLine{"hero_location", "hero 11 account=a location=10,10",
                            "is not 3 numbers in 0..255"},
                    BadLine{"hero_cell", "hero 11 account=a cell=28,1", "is not 2 numbers in 0..27"},
                    BadLine{"hero_vitals", "hero 11 account=a health=1,2,3",
                            "is not 2 numbers in 0..65535"},
                    BadLine{"hero_small_bag", "hero 11 account=a bag=53", "is not a bag size in 54..134"},
                    BadLine{"hero_large_bag", "hero 11 account=a bag=135", "is not a number in 0..134"},
                    BadLine{"hero_stack", "hero 11 account=a inventory=14:80:3", "is not <slot 0..133>"},
                    BadLine{"hero_slot", "hero 11 account=a inventory=134:80:3:0", "is not <slot"},
                    BadLine{"hero_empty_stack", "hero 11 account=a inventory=14:80:0:0", "is not <slot"},
                    BadLine{"hero_slot_twice", "hero 11 account=a inventory=14:80:1:0,14:1:1:0",
                            "names slot 14 twice"},
                    BadLine{"hero_doll_differs", "hero 11 account=a items=0,0,1 inventory=2:5:1:90",
                            "name different items in doll slot 2"},
                    BadLine{"rule_arrow", "on game CLP_MOVE send SVP_STOP", "a rule is"},
                    BadLine{"rule_action", "on game CLP_MOVE -> dance", "unknown action dance"},
                    BadLine{"quote", "account \"tester password=x", "unterminated text"},
                    BadLine{"use", "use master", "use stock <name>"},
                    BadLine{"raw_hex", "send-raw game 0g", "not a hexadecimal digit"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioLoad, FillsTheWorldAndOpensAListenerPerOnlineServer) {
    Server server;
    server.LoadText(
        "option seed 3\n"
        "account tester password=secret1\n"
        "server 1 name=\"Northwind\" online=1\n"
        "server 2 name=\"Southmere\" online=0\n"
        "hero 11 account=tester name=\"Ann\"\n"
        "sms phone=\"5551230\"\n"
        "registration channel=7\n");
    World& world = server.GetWorld();
    ASSERT_EQ(world.SmsOffers().size(), 1u);
    EXPECT_EQ(world.SmsOffers()[0].phone, "5551230");
    EXPECT_EQ(world.Registration().channel_id, 7u);
    EXPECT_FALSE(world.Registration().event_id);
    ASSERT_NE(world.FindAccount("tester"), nullptr);
    // Accounts can be found by the double SHA-256 of their name as well as by the name, and both
    // ways must lead to the same object. The password is stored as such a hash too, not as the
    // text of the scenario.
    EXPECT_EQ(world.FindAccountByHash(DoubleSha256("tester")), world.FindAccount("tester"));
    EXPECT_EQ(world.FindAccount("tester")->password_key, DoubleSha256("secret1"));
    EXPECT_EQ(world.HeroesOf("tester", 1).size(), 1u);

    // Port 0 lets the system pick free ports, so the test cannot collide with a running server.
    // The real numbers have to be asked for afterwards; GamePort gives 0 for a server that has no
    // listener, as for the offline server 2.
    server.Listen("127.0.0.1", 0);
    EXPECT_NE(server.MasterPort(), 0);
    EXPECT_NE(server.GamePort(1), 0);
    EXPECT_NE(server.GamePort(1), server.MasterPort());
    EXPECT_EQ(server.GamePort(2), 0);

    // Listeners follow the `online` flag after Listen as well: setting it opens nothing by itself,
    // and the next Poll brings the port up.
    world.FindServer(2)->online = 1;
    server.Poll(0);
    EXPECT_NE(server.GamePort(2), 0);
}

TEST(ScenarioLoad, ResolvesMacrosBehavioursStockActionsAndWorldsByName) {
    Server server;
    const char* text =
        "world tiny\nuse stock greeter\non master CLP_MASTER_LOGIN -> stock wave 1\ngreet master\n";
    // None of the names in the text is registered yet, so loading must fail. The same text loads
    // further down once the world, behaviour, stock action and macro are known, so registration
    // has to come before LoadText. The failed attempt does not keep this server from loading
    // again.
    EXPECT_THROW(server.LoadText(text), Error);

    struct Greeter : Behaviour {};
    server.RegisterWorld("tiny", [](Server& s) { s.GetWorld().AddAccount("tiny", "pw"); });
    server.RegisterBehaviour("greeter", SessionKind::kMaster,
                             [](Server&) { return std::make_unique<Greeter>(); });
    server.RegisterStockAction("wave", [](Session&, const Packet&, const std::vector<std::string>&) {});
    // A macro receives its own step and returns the steps that take its place. Its arguments do
    // not include the macro's name, so for `greet master` the first one is `master`.
    server.RegisterMacro("greet", [](const Step& macro) {
        Step info;
        info.kind = Step::Kind::kSend;
        info.session = SessionSelector::Parse(macro.args.at(0));
        info.record = "SVP_MASTER_SERVER_INFO";
        info.fields = {{"protocol", 3}};
        Step mark;
        mark.label = "greeted";
        return std::vector<Step>{info, mark};
    });
    server.LoadText(text);
    // This account appears nowhere in the text, so finding it proves that the registered world
    // function ran during the load.
    EXPECT_NE(server.GetWorld().FindAccount("tiny"), nullptr);
    EXPECT_FALSE(server.StepsDone());

    try {
        server.LoadText("\n\nundefined-step game\n");
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "line 3: unknown step undefined-step");
    }
}

}  // namespace
}  // namespace testserver
