// The scenario text format: one declaration, rule or step per line, `#` comments, key=value fields.
#include "tools/testserver/scenario.h"

#include <charconv>
#include <set>
#include <tuple>

#include "tools/testserver/codec.h"

namespace testserver {

namespace {

// Splits a line into words: whitespace separates, double quotes group, `;` stands alone, `#` ends it.
std::vector<std::string> Tokenize(std::string_view line) {
    // The quotes and backslashes stay in the tokens, because ParseValue is what later reads the
    // text. So name="a b" # note gives the single token name="a b", quotes included, and the
    // comment is dropped.
    std::vector<std::string> tokens;
    std::string current;
    // has_token tells a started token from the mere gap between two separators, so a run of blanks
    // adds no empty tokens.
    bool quoted = false, has_token = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Inside quotes, blanks, `;` and `#` are ordinary characters, which is why this branch
        // comes before the tests for them.
        if (quoted) {
            current += c;
            // A backslash takes the next character along with it, so \" is copied whole and does
            // not end the quoted part.
            if (c == '\\' && i + 1 < line.size())
                current += line[++i];
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '#')
            break;
        // The carriage return counts as a blank, so files with CRLF line ends parse like those
        // with LF, where ParseScenario cuts at the line feed alone.
        if (c == ' ' || c == '\t' || c == '\r' || c == ';') {
            if (has_token)
                tokens.push_back(current);
            current.clear();
            has_token = false;
            // The separator becomes a token even when it touches its neighbours: close;close gives
            // three tokens. ParseRule relies on this to split its actions.
            if (c == ';')
                tokens.push_back(";");
            continue;
        }
        if (c == '"')
            quoted = true;
        current += c;
        has_token = true;
    }
    // A quoted text cannot run on into the next line, since each line is tokenized by itself.
    if (quoted)
        throw Error("unterminated text");
    if (has_token)
        tokens.push_back(current);
    return tokens;
}

// Both bounds are inclusive. The text goes through ParseValue, so a number here is written the
// same way as one in a key=value setting. `what` only names the value in the error.
int64_t ParseInteger(std::string_view text, int64_t min, int64_t max, const char* what) {
    Value value = ParseValue(text);
    if (!value.IsNumber() || value.number() < min || value.number() > max)
        throw Error(std::string(what) + " " + std::string(text) + " is not a number in " +
                    std::to_string(min) + ".." + std::to_string(max));
    return value.number();
}

// "20s" or "500ms" in milliseconds.
int64_t ParseDuration(std::string_view text) {
    // A scale of 0 stands for a missing unit and is refused below, so a bare 20 is not a duration.
    int64_t scale = 0;
    std::string_view digits;
    // The "ms" suffix has to be tested first, because 500ms also ends with "s" and would leave
    // 500m as its digits.
    if (text.ends_with("ms"))
        scale = 1, digits = text.substr(0, text.size() - 2);
    else if (text.ends_with("s"))
        scale = 1000, digits = text.substr(0, text.size() - 1);
    int64_t value = -1;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Comparing `end` with the end of the digits refuses trailing characters: for 1.5s the
    // conversion stops at the point. A valid 20s gives 20 * 1000 = 20000.
    if (scale == 0 || digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw Error("not a duration <n>s or <n>ms: " + std::string(text));
    return value * scale;
}

// Splits at the first equals sign, so the value may contain more of them. A token that starts with
// one has no key and is refused.
std::pair<std::string, Value> ParseSetting(const std::string& token) {
    size_t equals = token.find('=');
    if (equals == std::string::npos || equals == 0)
        throw Error("expected key=value, found " + token);
    return {token.substr(0, equals), ParseValue(std::string_view(token).substr(equals + 1))};
}

// Reads the tokens in the half-open range first..end, keeping their order. Callers pass `end` to
// stop before an arrow or a closing `within`.
FieldValues ParseSettings(const std::vector<std::string>& tokens, size_t first, size_t end) {
    FieldValues settings;
    for (size_t i = first; i < end; ++i)
        settings.push_back(ParseSetting(tokens[i]));
    return settings;
}

// Checks fields while the scenario is being read, so that a mistake is reported with its line
// rather than in the middle of a run. Filters pick out packets and are checked one by one; fields
// to be sent are also encoded together as a trial, and the bytes are dropped.
void CheckFields(const Record& record, const FieldValues& fields, bool filter) {
    for (const auto& [name, value] : fields)
        CheckFieldValue(record, name, value, filter);
    if (!filter)
        Encode(record, fields);
}

// Values of a declaration's key=value settings, each key taken at most once.
class Settings {
public:
    // `first` is the index of the first key=value token: 2 after a word and an id or name, 1 after
    // a word alone.
    Settings(const std::vector<std::string>& tokens, size_t first) {
        for (const auto& setting : ParseSettings(tokens, first, tokens.size()))
            values_.push_back(setting);
    }
    // Throws Error for a key none of the getters took.
    void Finish() const {
        // Call this after the last getter. A key counts as known once Find has asked for it, so
        // calling Finish earlier would refuse keys that are still to be read.
        for (const auto& [name, value] : values_)
            if (!taken_.contains(name))
                throw Error("unknown key " + name);
    }
    // Marks the key as known even when the line does not have it. The pointer returned leads into
    // values_, so it must not outlive this object; null means the key is absent.
    const Value* Find(const std::string& key) {
        taken_.insert(key);
        for (const auto& [name, value] : values_)
            if (name == key)
                return &value;
        return nullptr;
    }
    // The fallback covers an absent key alone. A key that is present with a value of another type,
    // such as a number, is an error.
    std::string Text(const std::string& key, std::string fallback = "") {
        const Value* value = Find(key);
        if (!value)
            return fallback;
        if (value->type() != Value::Type::kText)
            throw Error(key + "=" + value->ToString() + " is not a text");
        return value->text();
    }
    // The accepted range is 0..max, with the lower bound fixed. The fallback is returned
    // unchecked, so callers pass one that suits the field they cast to.
    int64_t Number(const std::string& key, int64_t fallback, int64_t max) {
        const Value* value = Find(key);
        if (!value)
            return fallback;
        if (!value->IsNumber() || value->number() < 0 || value->number() > max)
            throw Error(key + "=" + value->ToString() + " is not a number in 0.." + std::to_string(max));
        return value->number();
    }

private:
    FieldValues values_;
    std::set<std::string> taken_;
};

// Expects the word `server` at index 0, the id at 1 and the settings from 2 on. Besides the id
// nothing is required; absent keys take the fallbacks given here.
GameServer ParseServer(const std::vector<std::string>& tokens) {
    if (tokens.size() < 2)
        throw Error("server needs an id");
    GameServer server;
    // Ids start at 1 because a selector prints server id 0 as plain "game", without a particular
    // server.
    server.id = static_cast<uint32_t>(ParseInteger(tokens[1], 1, 0xFFFFFFFF, "server id"));
    Settings settings(tokens, 2);
    server.name = settings.Text("name");
    server.flag = settings.Text("flag");
    server.online = static_cast<uint8_t>(settings.Number("online", 1, 255));
    server.load = static_cast<uint8_t>(settings.Number("load", 0, 255));
    server.port = static_cast<uint16_t>(settings.Number("port", 0, 65535));
    if (const Value* heroes = settings.Find("heroes")) {
        // A value that is not a text becomes the empty string, which has no slash and so ends in
        // the error below. For heroes=3/10 the slash is at 1, giving 3 and 10, each limited to one
        // byte.
        std::string text = heroes->type() == Value::Type::kText ? heroes->text() : "";
        size_t slash = text.find('/');
        if (slash == std::string::npos)
            throw Error("heroes=" + heroes->ToString() + " is not first/second");
        server.heroes_first = static_cast<uint8_t>(ParseInteger(text.substr(0, slash), 0, 255, "heroes"));
        server.heroes_second = static_cast<uint8_t>(ParseInteger(text.substr(slash + 1), 0, 255, "heroes"));
    }
    settings.Finish();
    // The master lists the server with these; refuse what would not fit there.
    CheckFields(*FindRecord("SVP_MASTER_GAME_SERVER_INFO"), {{"name", server.name}, {"flag", server.flag}},
                false);
    return server;
}

// The line has no id, so its settings start right after the word. Absent keys become empty texts,
// and the trial encoding then judges the four together.
SmsOffer ParseSms(const std::vector<std::string>& tokens) {
    Settings settings(tokens, 1);
    SmsOffer offer{settings.Text("phone"), settings.Text("message"), settings.Text("description"),
                   settings.Text("price")};
    settings.Finish();
    CheckFields(*FindRecord("SVP_MASTER_ADD_SMS"),
                {{"phone", offer.phone},
                 {"message", offer.message},
                 {"description", offer.description},
                 {"price", offer.price}},
                false);
    return offer;
}

RegistrationRules ParseRegistration(const std::vector<std::string>& tokens) {
    Settings settings(tokens, 1);
    RegistrationRules rules;
    // Find is asked first so that an absent key leaves the rule at its default; going straight to
    // Number would overwrite it with 0 and lose the difference between "not given" and 0.
    if (settings.Find("channel"))
        rules.channel_id = static_cast<uint32_t>(settings.Number("channel", 0, 0xFFFFFFFF));
    if (settings.Find("event"))
        rules.event_id = static_cast<uint32_t>(settings.Number("event", 0, 0xFFFFFFFF));
    if (const Value* code = settings.Find("code")) {
        // A number is turned back into decimal digits, so 1234 passes while anything below 1000
        // comes out too short and is refused. A code with leading zeros can be given as a quoted
        // text.
        if (code->IsNumber())
            rules.picture_code = std::to_string(code->number());
        else if (code->type() == Value::Type::kText)
            rules.picture_code = code->text();
        // Starts from the length test and is then narrowed by each character, so both four
        // characters and digits alone are needed.
        bool digits = rules.picture_code.size() == 4;
        for (char c : rules.picture_code)
            digits = digits && c >= '0' && c <= '9';
        if (!digits)
            throw Error("code=" + code->ToString() + " is not four digits");
    }
    if (settings.Find("refuse"))
        rules.refuse = static_cast<uint16_t>(settings.Number("refuse", 0, 0xFFFF));
    settings.Finish();
    return rules;
}

// `key=a,b,...`: exactly `count` numbers in 0..max; a single number stands for all of them.
std::vector<int64_t> NumberList(Settings& settings, const std::string& key, size_t count, int64_t max) {
    // An absent key gives an empty list, which callers read as "keep the default". As they ask for
    // two or three numbers, a key that is present gives a full list or throws, so the two cases
    // cannot be confused.
    const Value* value = settings.Find(key);
    if (!value)
        return {};
    // Repeats a single number `count` times: health=100 is read as 100,100, current and maximum
    // alike.
    std::vector<Value> items = value->IsList() ? value->list() : std::vector<Value>(count, *value);
    std::vector<int64_t> numbers;
    for (const Value& item : items) {
        // One bad item empties the list and ends the loop, so the size test below fails. With
        // health=100,70000 the 100 is stored, 70000 exceeds 65535, the list is cleared, and 0
        // numbers instead of 2 is the error.
        if (!item.IsNumber() || item.number() < 0 || item.number() > max)
            numbers.clear();
        else
            numbers.push_back(item.number());
        if (numbers.empty())
            break;
    }
    if (numbers.size() != count)
        throw Error(key + "=" + value->ToString() + " is not " + std::to_string(count) + " numbers in 0.." +
                    std::to_string(max));
    return numbers;
}

// inventory=<slot>:<item>:<count>:<durability>,...: the slots the hero's inventory holds; the worn slots
// 0..6 also give the visible equipment, which items= may name only alike.
void ParseInventory(Settings& settings, Hero& hero) {
    // Expects hero.items to hold what items= named already, because worn slots are compared with
    // it. ParseHero reads items= before it comes here.
    const Value* value = settings.Find("inventory");
    if (!value)
        return;
    const std::vector<Value> elements = value->IsList() ? value->list() : std::vector<Value>{*value};
    for (const Value& element : elements) {
        const std::vector<Value> fields = element.IsList() ? element.list() : std::vector<Value>{};
        // Inclusive bounds in the order slot, item, count, durability. Item ids start at 1, as 0
        // in hero.items means that nothing is named for the slot.
        const int64_t limits[4][2] = {{0, kMaxBagSlots - 1}, {1, 0xFFFF}, {1, 0xFFFF}, {0, 255}};
        bool valid = fields.size() == 4;
        // The field count is tested first and `valid` guards every round, so no field beyond the
        // end of a short element is read. The bounds also make the narrowing casts below lossless.
        for (size_t i = 0; valid && i < 4; ++i)
            valid = fields[i].IsNumber() && fields[i].number() >= limits[i][0] &&
                    fields[i].number() <= limits[i][1];
        if (!valid)
            throw Error("inventory=" + element.ToString() + " is not <slot 0.." +
                        std::to_string(kMaxBagSlots - 1) + ">:<item>:<count 1..65535>:<durability 0..255>");
        const int slot = static_cast<int>(fields[0].number());
        if (hero.inventory.contains(slot))
            throw Error("inventory= names slot " + std::to_string(slot) + " twice");
        const ItemStack stack{static_cast<uint16_t>(fields[1].number()),
                              static_cast<uint16_t>(fields[2].number()),
                              static_cast<uint8_t>(fields[3].number())};
        hero.inventory[slot] = stack;
        // Slots beyond the doll array belong to the bag and have no visible counterpart, so they
        // are done once stored in the inventory.
        if (slot >= static_cast<int>(hero.items.size()))
            continue;
        // A 0 counts as unnamed and is filled in from the inventory. With items=501, an inventory
        // entry for slot 0 must hold item 501 too; item 502 there is refused.
        if (hero.items[slot] != 0 && hero.items[slot] != stack.item_id)
            throw Error("items= and inventory= name different items in doll slot " + std::to_string(slot));
        hero.items[slot] = stack.item_id;
    }
}

// skills=<id>:<level>:<progress>,...: the skills the hero knows.
void ParseSkills(Settings& settings, Hero& hero) {
    const Value* value = settings.Find("skills");
    if (!value)
        return;
    const std::vector<Value> elements = value->IsList() ? value->list() : std::vector<Value>{*value};
    for (const Value& element : elements) {
        const std::vector<Value> fields = element.IsList() ? element.list() : std::vector<Value>{};
        // Inclusive bounds in the order skill id, level, progress. Checking them before the casts
        // means each value fits its byte unchanged.
        const int64_t limits[3][2] = {{1, 254}, {0, 254}, {0, 99}};
        bool valid = fields.size() == 3;
        for (size_t i = 0; valid && i < 3; ++i)
            valid = fields[i].IsNumber() && fields[i].number() >= limits[i][0] &&
                    fields[i].number() <= limits[i][1];
        if (!valid)
            throw Error("skills=" + element.ToString() +
                        " is not <skill 1..254>:<level 0..254>:<progress 0..99>");
        const auto id = static_cast<uint8_t>(fields[0].number());
        // A repeated skill is refused rather than letting the later entry silently replace the
        // earlier one.
        if (hero.skills.contains(id))
            throw Error("skills= names skill " + std::to_string(id) + " twice");
        hero.skills[id] = {static_cast<uint8_t>(fields[1].number()),
                           static_cast<uint8_t>(fields[2].number())};
    }
}

// weapon_sets=<worn slot>:<worn slot>,...: the slots the weapon-set swap exchanges.
void ParseWeaponSets(Settings& settings, Hero& hero) {
    const Value* value = settings.Find("weapon_sets");
    if (!value)
        return;
    // Tells a list of pairs from one pair. If the first element is itself a list, the elements are
    // the pairs; otherwise the whole value is taken as a single pair, so weapon_sets= with just
    // one works.
    const std::vector<Value> elements = value->IsList() && !value->list().empty() && value->list()[0].IsList()
                                            ? value->list()
                                            : std::vector<Value>{*value};
    for (const Value& element : elements) {
        const std::vector<Value> fields = element.IsList() ? element.list() : std::vector<Value>{};
        bool valid = fields.size() == 2;
        // Both slots must lie below kFirstBagSlot, that is among the worn ones. They must also
        // differ, since swapping a slot with itself would exchange nothing.
        for (size_t i = 0; valid && i < 2; ++i)
            valid = fields[i].IsNumber() && fields[i].number() >= 0 && fields[i].number() < kFirstBagSlot;
        if (!valid || fields[0].number() == fields[1].number())
            throw Error("weapon_sets=" + element.ToString() + " is not <worn slot>:<another worn slot>");
        hero.weapon_sets.emplace_back(static_cast<int>(fields[0].number()),
                                      static_cast<int>(fields[1].number()));
    }
}

// The hero's place and state in the world: location=x,y,z cell=x,y health=now,max energy=now,max speed=n
// gold=n money2=n reputation=n bag=slots inventory=... skills=... arena=r1,r2,v1,d1,v2,d2,v3,d3 (signed
// 32-bit) weapon_sets=... attitude=0..4
void ParseHeroInWorld(Settings& settings, Hero& hero) {
    // The list is empty only if the key is absent, and the hero then keeps its default place. The
    // limit of 255 lets each coordinate fit a byte.
    if (auto place = NumberList(settings, "location", 3, 255); !place.empty())
        hero.place = {static_cast<uint8_t>(place[0]), static_cast<uint8_t>(place[1]),
                      static_cast<uint8_t>(place[2])};
    if (auto cell = NumberList(settings, "cell", 2, kLocationCells - 1); !cell.empty())
        hero.cell = {static_cast<int>(cell[0]), static_cast<int>(cell[1])};
    // The tuples hold pointers into the hero, so the loop writes straight to its fields. For
    // health=80,100 the current value becomes 80 and the maximum 100.
    for (auto [key, now, max] : {std::tuple{"health", &hero.health, &hero.max_health},
                                 std::tuple{"energy", &hero.energy, &hero.max_energy}}) {
        if (auto values = NumberList(settings, key, 2, 0xFFFF); !values.empty()) {
            *now = static_cast<uint16_t>(values[0]);
            *max = static_cast<uint16_t>(values[1]);
        }
    }
    // The hero's present value is the fallback here and in the next three lines, so the defaults
    // stay in Hero and are not repeated in the parser.
    hero.speed = static_cast<int32_t>(settings.Number("speed", hero.speed, 0x7FFFFFFF));
    hero.gold = static_cast<uint32_t>(settings.Number("gold", hero.gold, 0xFFFFFFFF));
    hero.second_amount = static_cast<uint32_t>(settings.Number("money2", hero.second_amount, 0xFFFFFFFF));
    hero.reputation = static_cast<uint32_t>(settings.Number("reputation", hero.reputation, 0xFFFFFFFF));
    // The key gives the whole bag size, while the hero stores just the slots beyond kBaseBagSlots.
    // The fallback adds the two, so that without bag= the subtraction below gives back the same
    // extra_slots.
    const int64_t bag = settings.Number("bag", kBaseBagSlots + hero.extra_slots, kMaxBagSlots);
    // Number tests against 0 and the maximum; a size below the base needs its own test, or the
    // subtraction would go negative and wrap in the unsigned byte.
    if (bag < kBaseBagSlots)
        throw Error("bag=" + std::to_string(bag) + " is not a bag size in " + std::to_string(kBaseBagSlots) +
                    ".." + std::to_string(kMaxBagSlots));
    hero.extra_slots = static_cast<uint8_t>(bag - kBaseBagSlots);
    ParseInventory(settings, hero);
    // NumberList does not fit here: it refuses negative numbers and repeats a single one, whereas
    // this block needs exactly eight values, each possibly negative.
    if (const Value* arena = settings.Find("arena")) {
        const std::vector<Value> values = arena->IsList() ? arena->list() : std::vector<Value>{};
        std::array<int32_t, 8> block{};
        bool valid = values.size() == block.size();
        for (size_t i = 0; valid && i < block.size(); ++i) {
            valid =
                values[i].IsNumber() && values[i].number() >= INT32_MIN && values[i].number() <= INT32_MAX;
            if (valid)
                block[i] = static_cast<int32_t>(values[i].number());
        }
        if (!valid)
            throw Error("arena=" + arena->ToString() + " is not 8 signed 32-bit numbers");
        hero.arena = block;
    }
    ParseSkills(settings, hero);
    ParseWeaponSets(settings, hero);
    // Asked for first, so that a hero without attitude= keeps the default instead of being given
    // attitude 0.
    if (settings.Find("attitude"))
        hero.attitude = static_cast<uint8_t>(settings.Number("attitude", 0, kMaxAttitude));
}

// Reads a hero in two parts: identity and looks here, place and state in ParseHeroInWorld. One
// Settings object serves both, so the unknown-key test at the end covers the whole line.
Hero ParseHero(const std::vector<std::string>& tokens) {
    if (tokens.size() < 2)
        throw Error("hero needs an id");
    Hero hero;
    hero.id = static_cast<uint32_t>(ParseInteger(tokens[1], 1, kMaxHeroId, "hero id"));
    Settings settings(tokens, 2);
    hero.account = settings.Text("account");
    // The account ties the hero to a login and has no usable default, so an absent or empty one is
    // refused.
    if (hero.account.empty())
        throw Error("hero needs account=");
    hero.name = settings.Text("name");
    hero.server_id = static_cast<uint32_t>(settings.Number("server", 0, 0xFFFFFFFF));
    hero.class_id = static_cast<uint8_t>(settings.Number("class", 1, 255));
    hero.faction = static_cast<uint8_t>(settings.Number("faction", 1, 255));
    hero.gender = static_cast<uint8_t>(settings.Number("gender", 0, 255));
    hero.hair_style = static_cast<uint8_t>(settings.Number("hair", 0, 255));
    hero.hair_color = static_cast<uint16_t>(settings.Number("color", 0, 0xFFFF));
    if (const Value* items = settings.Find("items")) {
        std::vector<Value> ids = items->IsList() ? items->list() : std::vector<Value>{*items};
        // Checked before the loop, which writes by index into the fixed array. Fewer ids are fine;
        // the remaining slots keep their default.
        if (ids.size() > hero.items.size())
            throw Error("items= holds at most 7 ids");
        for (size_t i = 0; i < ids.size(); ++i) {
            if (!ids[i].IsNumber() || ids[i].number() < 0 || ids[i].number() > 0xFFFF)
                throw Error("items=" + items->ToString() + " holds a value that is not an item id");
            hero.items[i] = static_cast<uint16_t>(ids[i].number());
        }
    }
    // Must follow items=, which the inventory is compared with, and precede Finish, which would
    // otherwise report location=, bag= and the rest as unknown.
    ParseHeroInWorld(settings, hero);
    settings.Finish();
    // The game server lists the hero with its name; refuse one that would not fit there.
    CheckFields(*FindRecord("SVP_ACCOUNT_HERO"), {{"name", hero.name}}, false);
    return hero;
}

// The session is that of the rule the action belongs to. An action has no session of its own, so a
// packet it sends has to be a server packet of that same kind of session.
Action ParseAction(const SessionSelector& session, const std::vector<std::string>& tokens) {
    Action action;
    if (tokens.empty())
        throw Error("empty action");
    const std::string& word = tokens[0];
    if (word == "stock" && tokens.size() >= 2) {
        action.kind = Action::Kind::kStock;
        action.name = tokens[1];
        // The arguments are kept as written, quotes included, and are not checked here.
        action.args.assign(tokens.begin() + 2, tokens.end());
    } else if (word == "send" && tokens.size() >= 2) {
        action.kind = Action::Kind::kSend;
        action.name = tokens[1];
        action.fields = ParseSettings(tokens, 2, tokens.size());
        CheckFields(RecordFor(session, Direction::kServer, action.name), action.fields, false);
    } else if (word == "close" && tokens.size() == 1) {
        action.kind = Action::Kind::kClose;
    } else if (word == "fail" && tokens.size() == 2) {
        action.kind = Action::Kind::kFail;
        // A quoted reason loses its quotes through ParseValue. An unquoted word that reads as
        // something else, such as a number, is kept exactly as it was typed.
        Value reason = ParseValue(tokens[1]);
        action.reason = reason.type() == Value::Type::kText ? reason.text() : tokens[1];
    } else {
        throw Error("unknown action " + word);
    }
    return action;
}

RuleDecl ParseRule(const std::vector<std::string>& tokens) {
    RuleDecl rule;
    size_t arrow = 0;
    while (arrow < tokens.size() && tokens[arrow] != "->")
        ++arrow;
    // The arrow can stand at index 3 at the earliest, after `on`, the session and the packet. In
    // `on master -> close` it is at 2, so the packet is missing.
    if (tokens.size() < 3 || arrow == tokens.size() || arrow < 3)
        throw Error("a rule is: on <session> <packet> [filters] -> action; action");
    rule.session = SessionSelector::Parse(tokens[1]);
    rule.record = tokens[2];
    rule.filters = ParseSettings(tokens, 3, arrow);
    // Rules react to what the client sends, so the packet must be a client one, and its fields are
    // checked as filters, without the trial encoding.
    CheckFields(RecordFor(rule.session, Direction::kClient, rule.record), rule.filters, true);
    std::vector<std::string> words;
    // Runs one step past the last token, so the final action is closed without needing a `;` after
    // it. The end test comes first and keeps tokens[i] in range. For `send A ; close` the words
    // are {send, A} and then {close}.
    for (size_t i = arrow + 1; i <= tokens.size(); ++i) {
        if (i == tokens.size() || tokens[i] == ";") {
            // Skips the empty stretch left by a doubled or trailing `;`, which ParseAction would
            // refuse as an empty action.
            if (!words.empty())
                rule.actions.push_back(ParseAction(rule.session, words));
            words.clear();
        } else {
            words.push_back(tokens[i]);
        }
    }
    if (rule.actions.empty())
        throw Error("a rule needs an action");
    return rule;
}

Step ParseExpect(const std::vector<std::string>& tokens) {
    if (tokens.size() < 3)
        throw Error("expect <session> <packet> [filters] [within <n>s]");
    Step step;
    step.kind = Step::Kind::kExpect;
    step.session = SessionSelector::Parse(tokens[1]);
    step.record = tokens[2];
    size_t end = tokens.size();
    // Five tokens are the least that can carry a time limit: `expect`, session, packet, `within`
    // and the duration. Both closing tokens are cut off before the filters are read, as neither
    // has the form key=value.
    if (end >= 5 && tokens[end - 2] == "within") {
        step.ms = ParseDuration(tokens[end - 1]);
        end -= 2;
    }
    step.fields = ParseSettings(tokens, 3, end);
    CheckFields(RecordFor(step.session, Direction::kClient, step.record), step.fields, true);
    return step;
}

// Needs at least one token, which ParseScenario ensures by skipping blank lines. One call adds at
// most one step, rule or spawn, and ParseScenario depends on that to stamp the line number.
void ParseLine(const std::vector<std::string>& tokens, Scenario& scenario) {
    const std::string& word = tokens[0];
    // Demands an exact number of tokens, the leading word included, so surplus words are an error
    // and not ignored.
    auto need = [&](size_t count, const char* form) {
        if (tokens.size() != count)
            throw Error(std::string("expected: ") + form);
    };
    if (word == "option") {
        need(3, "option seed <n> | option strict on|off");
        if (tokens[1] == "seed") {
            scenario.seed = static_cast<uint32_t>(ParseInteger(tokens[2], 0, 0xFFFFFFFF, "seed"));
        } else if (tokens[1] == "strict" && (tokens[2] == "on" || tokens[2] == "off")) {
            scenario.strict = tokens[2] == "on";
        } else {
            throw Error("unknown option " + tokens[1] + " " + tokens[2]);
        }
    } else if (word == "world") {
        need(2, "world <name>");
        scenario.worlds.push_back(tokens[1]);
    } else if (word == "account") {
        need(3, "account <name> password=<text>");
        // The name may be quoted; one that does not read as a text, for example all digits, is
        // used as typed.
        Value name = ParseValue(tokens[1]);
        Settings settings(tokens, 2);
        AccountDecl account{name.type() == Value::Type::kText ? name.text() : tokens[1],
                            settings.Text("password")};
        settings.Finish();
        scenario.accounts.push_back(account);
    } else if (word == "server") {
        scenario.servers.push_back(ParseServer(tokens));
    } else if (word == "hero") {
        scenario.heroes.push_back(ParseHero(tokens));
    } else if (word == "sms") {
        scenario.sms_offers.push_back(ParseSms(tokens));
    } else if (word == "registration") {
        // There is one set of registration rules, so a later line replaces an earlier one
        // entirely, including keys it does not mention.
        scenario.registration = ParseRegistration(tokens);
    } else if (word == "spawn") {
        // Spawn lines are stored as plain words without the leading `spawn`, because the stock
        // behaviours define their keys. The 0 is a placeholder that ParseScenario overwrites with
        // the line number.
        scenario.spawns.push_back({std::vector<std::string>(tokens.begin() + 1, tokens.end()), 0});
    } else if (word == "use") {
        need(3, "use stock <name>");
        if (tokens[1] != "stock")
            throw Error("expected: use stock <name>");
        scenario.uses.push_back(tokens[2]);
    } else if (word == "allow") {
        if (tokens.size() == 2) {
            // Without a session the packet merely has to exist. With one, below, it must also be a
            // client packet of that session's protocol.
            if (!FindRecord(tokens[1]))
                throw Error("no packet named " + tokens[1]);
            scenario.allows.push_back({std::nullopt, tokens[1]});
        } else {
            need(3, "allow [session] <packet>");
            SessionSelector session = SessionSelector::Parse(tokens[1]);
            // Called for its checks alone: it throws for an unknown or unsuitable packet, and the
            // record returned is not needed.
            RecordFor(session, Direction::kClient, tokens[2]);
            scenario.allows.push_back({session, tokens[2]});
        }
    } else if (word == "on") {
        scenario.rules.push_back(ParseRule(tokens));
    } else if (word == "expect") {
        scenario.steps.push_back(ParseExpect(tokens));
    } else if (word == "send") {
        if (tokens.size() < 3)
            throw Error("expected: send <session> <packet> [fields]");
        Step step;
        step.kind = Step::Kind::kSend;
        step.session = SessionSelector::Parse(tokens[1]);
        step.record = tokens[2];
        step.fields = ParseSettings(tokens, 3, tokens.size());
        CheckFields(RecordFor(step.session, Direction::kServer, step.record), step.fields, false);
        scenario.steps.push_back(step);
    } else if (word == "send-raw") {
        if (tokens.size() < 3)
            throw Error("expected: send-raw <session> <hex>");
        Step step;
        step.kind = Step::Kind::kSendRaw;
        step.session = SessionSelector::Parse(tokens[1]);
        std::string digits;
        // Joins the remaining tokens, so the hex digits may be written in groups: `01 02 ff` is
        // read as 0102ff.
        for (size_t i = 2; i < tokens.size(); ++i)
            digits += tokens[i];
        step.raw = ParseHex(digits);
        scenario.steps.push_back(step);
    } else if (word == "wait") {
        need(2, "wait <n>s|<n>ms");
        Step step;
        step.kind = Step::Kind::kWait;
        step.ms = ParseDuration(tokens[1]);
        scenario.steps.push_back(step);
    } else if (word == "close") {
        need(2, "close <session>");
        Step step;
        step.kind = Step::Kind::kClose;
        step.session = SessionSelector::Parse(tokens[1]);
        scenario.steps.push_back(step);
    } else if (word == "mark") {
        need(2, "mark <label>");
        Step step;
        step.kind = Step::Kind::kMark;
        step.label = tokens[1];
        scenario.steps.push_back(step);
    } else {
        // Any other first word becomes a macro step, such as quest_stage of the stock quests. A
        // misspelt keyword therefore raises no error here but lands among the steps under that
        // name.
        Step step;
        step.kind = Step::Kind::kMacro;
        step.label = word;
        step.args.assign(tokens.begin() + 1, tokens.end());
        scenario.steps.push_back(step);
    }
}

}  // namespace

Protocol ProtocolOf(SessionKind kind) {
    return kind == SessionKind::kMaster ? Protocol::kMaster : Protocol::kGame;
}

// Finds a packet by name and makes sure it fits the session's protocol and the given direction,
// kClient being what the client sends. It throws instead of returning null, so callers can use the
// reference without a test.
const Record& RecordFor(const SessionSelector& session, Direction direction, std::string_view name) {
    const Record* record = FindRecord(name);
    if (!record)
        throw Error("no packet named " + std::string(name));
    if (record->protocol != ProtocolOf(session.kind) || record->direction != direction)
        throw Error(std::string(name) + " is not a " +
                    (direction == Direction::kClient ? "client" : "server") + " packet of the " +
                    (session.kind == SessionKind::kMaster ? "master" : "game") + " server");
    return *record;
}

// Gives the same spelling that Parse reads, so a printed selector can be pasted back into a
// scenario.
std::string SessionSelector::ToString() const {
    if (kind == SessionKind::kMaster)
        return "master";
    return server_id == 0 ? "game" : "game:" + std::to_string(server_id);
}

SessionSelector SessionSelector::Parse(std::string_view text) {
    if (text == "master")
        return Master();
    if (text == "game")
        return Game();
    // The five characters of the prefix are dropped and the rest must be a number from 1 up. Zero
    // is refused because ToString uses it for a plain `game`.
    if (text.starts_with("game:"))
        return Game(static_cast<uint32_t>(ParseInteger(text.substr(5), 1, 0xFFFFFFFF, "game server")));
    throw Error("not a session (master, game or game:<id>): " + std::string(text));
}

// Rebuilds the step as a scenario line. Durations come out in milliseconds whatever unit was
// typed: a step read with `within 20s` prints `within 20000ms`.
std::string Step::ToString() const {
    auto with_fields = [this](std::string text) {
        for (const auto& [name, value] : fields)
            text += " " + name + "=" + value.ToString();
        return text;
    };
    switch (kind) {
        case Kind::kExpect:
            // A negative ms means that no time limit was given, so the clause is left out; 0 is a
            // real limit and is printed.
            return with_fields("expect " + session.ToString() + " " + record) +
                   (ms >= 0 ? " within " + std::to_string(ms) + "ms" : "");
        case Kind::kSend:
            return with_fields("send " + session.ToString() + " " + record);
        case Kind::kSendRaw:
            return "send-raw " + session.ToString() + " " + HexDump(raw);
        case Kind::kWait:
            return "wait " + std::to_string(ms) + "ms";
        case Kind::kClose:
            return "close " + session.ToString();
        case Kind::kMark:
            return "mark " + label;
        case Kind::kMacro: {
            std::string text = label;
            for (const std::string& arg : args)
                text += " " + arg;
            return text;
        }
    }
    // Every named kind returns inside the switch; this line covers a value outside the
    // enumeration, so that the function returns on every path.
    return "";
}

Scenario ParseScenario(std::string_view text) {
    Scenario scenario;
    int line_number = 0;
    size_t start = 0;
    // The `<=` lets a text whose last line has no line feed end cleanly. For "a\nb" of size 3, the
    // first round ends at 1 and starts the next at 2; that one ends at 3 and sets start to 4,
    // which stops the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        // Counted before tokenizing and for blank and comment lines too, so that the numbers match
        // those an editor shows.
        ++line_number;
        try {
            std::vector<std::string> tokens = Tokenize(text.substr(start, end - start));
            if (!tokens.empty()) {
                // ParseLine does not know its line number. The sizes taken before the call show
                // afterwards which list has grown, and the new last element gets the number.
                size_t steps = scenario.steps.size(), rules = scenario.rules.size(),
                       spawns = scenario.spawns.size();
                ParseLine(tokens, scenario);
                if (scenario.steps.size() > steps)
                    scenario.steps.back().line = line_number;
                if (scenario.rules.size() > rules)
                    scenario.rules.back().line = line_number;
                if (scenario.spawns.size() > spawns)
                    scenario.spawns.back().line = line_number;
            }
        } catch (const Error& error) {
            // Puts the line number in front of the message and throws again, so the first bad line
            // ends the parse and no partial scenario is returned.
            throw Error("line " + std::to_string(line_number) + ": " + error.what());
        }
        start = end + 1;
    }
    return scenario;
}

}  // namespace testserver
