// The quest dialog, quest list, progress and map windows over a game session in the demo world: the quest
// log filled by the server's packets, the windows reached through the GUI, the item information the GUI
// is asked to show recorded.
#pragma once

#include <string>
#include <vector>

#include "sources/GameGui/GameGui.h"
#include "sources/Inventory.h"
#include "sources/Tables/DataTable.h"
#include "sources/Tables/IconsTable.h"
#include "sources/Tables/SkillData.h"
#include "tests/sources/social_fixture.h"
#include "tools/gamedata/quest_texts.h"
#include "tools/gamedata/sectioned_text_writer.h"

namespace game_test {

// The GUI with the item information it was asked to show.
class ItemInfoRecordingGui : public GameGui {
public:
    void ShowItemInfo(const InventorySlot& inv_slot) override { item_infos.push_back(inv_slot); }
    std::vector<InventorySlot> item_infos;
};

// An award of a dialog record: kind, item or skill id, value.
struct TestAward {
    uint16_t type;
    int16_t id;
    uint32_t value;
};

// SVP_QUEST_DIALOG_OPEN: the name, the dialog number, the flags and the awards (their count given).
inline Record DialogRecord(const std::string& name, uint8_t dialog, const std::vector<TestAward>& awards,
                           uint8_t can_accept = 1, uint8_t no_bag_room = 0) {
    Record record(96, 35);
    record.Bytes(2, name).U8(12, dialog).U8(13, static_cast<uint8_t>(awards.size())).U8(14, no_bag_room);
    record.U8(15, can_accept);
    for (size_t i = 0; i < awards.size(); ++i)
        record.U16(16 + 8 * i, awards[i].type)
            .U16(18 + 8 * i, static_cast<uint16_t>(awards[i].id))
            .U32(20 + 8 * i, awards[i].value);
    return record;
}

// SVP_UPDATE_QUESTS_PROGRESS with the first counters' values and totals.
inline Record ProgressRecord(const std::string& name, uint8_t stage, std::vector<uint16_t> values = {},
                             std::vector<uint16_t> totals = {}) {
    Record record(30, 36);
    record.Bytes(2, name).U8(28, stage);
    for (size_t i = 0; i < values.size(); ++i)
        record.U16(12 + 2 * i, values[i]);
    for (size_t i = 0; i < totals.size(); ++i)
        record.U16(20 + 2 * i, totals[i]);
    return record;
}

// SVP_COMMAND with that code.
inline Record CommandRecord(uint16_t code) {
    return Record(4, 5).U16(2, code);
}

class QuestWindowsTest : public SocialTest {
protected:
    // Quests "q1" to "q25" with one stage and no counters.
    static constexpr int kNumberedQuests = 25;
    static std::string NumberedQuest(int i) { return 'q' + std::to_string(i); }

    // The demo quests and "saga", whose dialog 1 is taller than the window and whose stage 1 has five
    // counters.
    static std::vector<gamedata::NamedFile> TestQuestFiles() {
        std::vector<gamedata::NamedFile> files = gamedata::QuestFiles();
        std::u16string long_text;
        for (int i = 1; i <= 40; ++i)
            long_text += u"Line of the long tale.%n";
        gamedata::SectionedTextWriter saga;
        saga.Section(u"general").Key(u"name_eng", u"Saga").Key(u"name_rus", u"Сага");
        saga.Section(u"stage1").Key(u"name_eng", u"Count them all.").Key(u"marker", u"12,10:0");
        for (char16_t j = u'1'; j <= u'5'; ++j)
            saga.Key(std::u16string(u"counter") + j + u"_eng", std::u16string(u"Key") + j);
        saga.Section(u"stage2").Key(u"name_eng", u"Go east.").Key(u"marker", u"13,10:0");
        saga.Section(u"stage3").Key(u"name_eng", u"Go down.").Key(u"marker", u"10,10:1");
        saga.Section(u"dialogs").Key(u"dlg1_eng", long_text).Key(u"dlg2_eng", u"Short.");
        files.push_back({"quests/saga.dmq", saga.Line(u"").Write().value()});
        for (int i = 1; i <= kNumberedQuests; ++i) {
            const std::string name = NumberedQuest(i);
            const std::u16string title(name.begin(), name.end());
            gamedata::SectionedTextWriter quest;
            quest.Section(u"general").Key(u"name_eng", title).Section(u"stage1").Key(u"name_eng", u"Go.");
            files.push_back({"quests/" + name + ".dmq", quest.Line(u"").Write().value()});
        }
        return files;
    }

    std::unique_ptr<GameGui> MakeGui() override { return std::make_unique<ItemInfoRecordingGui>(); }

    void SetUp() override {
        SocialTest::SetUp();
        gamedata::PackBuilder pack;
        pack.Add(TestQuestFiles());
        pack.WritePack(Path("quests.pak"), gamedata::PackWriter::Compression::kStored);
        ASSERT_TRUE(pack_.OpenPack(lumora::WString(u"quests.pak")));
        ASSERT_TRUE(skills_.Init(&system_, "skills.dat"));
        data_.skills_table = &skills_;
        data_.icons_table = &icons_;
        for (lumora::u32 id : {1u, 2u, 20u, 80u})
            icons_.icons.insert(id, MakePicture(20, 20, kTestGray));
    }
    void TearDown() override {
        SocialTest::TearDown();
        data_.skills_table = nullptr;
        data_.icons_table = nullptr;
    }

    // In the world with the quest windows live.
    void EnterWithWindows() {
        Enter();
        play().social_views = &play().gui_social_views;
    }
    ItemInfoRecordingGui& gui() { return static_cast<ItemInfoRecordingGui&>(*gui_); }
    Widget* Top() const { return gui_->Children().back(); }
    // The client's next record as the server receives it, after the next poll.
    std::string Sent(size_t size) { return Received(size); }
    // Nothing more was sent.
    bool NothingSent() {
        sockets().Update();
        return peer_.TakeWaiting().empty();
    }
    static std::u16string Text(const lumora::WString& text) { return std::u16string(text.c_str()); }

    DataTable<SkillData> skills_;
    IconsTable icons_;
};

}  // namespace game_test
