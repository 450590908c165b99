// PackBuilder: lower-cased names, checked changes and the written pack.
#include "tools/gamedata/pack_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "host/testing.h"
#include "tests/tools/gamedata/test_bytes.h"
#include "tools/gamedata/pack_format.h"

namespace gamedata {
namespace {

using test::Join;
using test::Text;

TEST(PackBuilder, KeepsNamesLowerCasedAndWritesThemInNameOrder) {
    PackBuilder pack;
    pack.Add("Fonts/B.DT", {7, 8}).Add("a", {});
    EXPECT_EQ(pack.Names(), (std::vector<std::string>{"a", "fonts/b.dt"}));
    ASSERT_NE(pack.Get("FONTS/b.dt"), nullptr);
    EXPECT_EQ(*pack.Get("fonts/b.dt"), (Bytes{7, 8}));

    auto entry = [](std::initializer_list<uint8_t> head, std::string_view name) {
        Bytes out(head);
        out.insert(out.end(), name.begin(), name.end());
        out.resize(64, 0);
        return out;
    };
    const Bytes expected = Join({Text("LMPK"),
                                 {0, 0, 2, 0},
                                 entry({0, 0, 0, 0, 0, 0, 0, 0, 0}, "a"),
                                 entry({2, 0, 0, 0, 2, 0, 0, 0, 0}, "fonts/b.dt"),
                                 {7, 8}});
    EXPECT_EQ(pack.PackBytes(), expected);
}

TEST(PackBuilder, ReplaceAndRemoveChangeOnlyTheirEntry) {
    PackBuilder pack;
    pack.Add("one", {1}).Add("two", {2});
    pack.Replace("ONE", {9, 9});
    pack.Remove("two");
    EXPECT_EQ(pack.Names(), (std::vector<std::string>{"one"}));
    EXPECT_EQ(*pack.Get("one"), (Bytes{9, 9}));
    EXPECT_FALSE(pack.Contains("two"));
    EXPECT_EQ(pack.Get("two"), nullptr);
}

TEST(PackBuilder, RefusesWhatThePackCannotHold) {
    PackBuilder pack;
    pack.Add("name", {});
    EXPECT_THROW(pack.Add("NAME", {}), std::invalid_argument);  // the same entry in the game's eyes
    EXPECT_THROW(pack.Add("", {}), std::invalid_argument);
    EXPECT_THROW(pack.Add(std::string(55, 'n'), {}), std::invalid_argument);
    EXPECT_THROW(pack.Add(std::string("a\0b", 3), {}), std::invalid_argument);
    EXPECT_THROW(pack.Add("big", Bytes(kPackMaxUnpackedSize + 1)), std::invalid_argument);
    EXPECT_THROW(pack.Replace("name", Bytes(kPackMaxUnpackedSize + 1)), std::invalid_argument);
    // A misspelt name in a negative test must not pass silently.
    EXPECT_THROW(pack.Remove("nmae"), std::invalid_argument);
    EXPECT_THROW(pack.Replace("nmae", {}), std::invalid_argument);
    EXPECT_EQ(pack.Names(), (std::vector<std::string>{"name"}));
    EXPECT_TRUE(pack.Get("name")->empty());

    pack.Add(std::string(54, 'n'), Bytes(kPackMaxUnpackedSize));
    for (int i = 2; i < 2047; ++i)
        pack.Add('e' + std::to_string(i), {});
    EXPECT_EQ(pack.EntryCount(), 2047u);
    EXPECT_THROW(pack.Add("one_more", {}), std::invalid_argument);
}

TEST(PackBuilder, WritesTheGamePackIntoAFolder) {
    host::test::TempProgramFolder folder;
    PackBuilder pack;
    pack.Add("text.txt", Bytes(300, 'x'));
    pack.WriteTo(folder.path());
    std::ifstream in(std::string(folder.path()) + "duskmere.pak", std::ios::binary);
    Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, pack.PackBytes());
    EXPECT_EQ(written[8 + 8], kPackBzip2);  // the repeated text compresses

    EXPECT_THROW(pack.WritePack(std::string(folder.path()) + "missing/x.pak"), std::runtime_error);
}

}  // namespace
}  // namespace gamedata
