// The GUI root with the demo languages, two help pictures ("narrow" 40 x 30, "wide" 60 x 20), help hints
// on and the terms accepted, and a help manager built on demand over the program folder's state file.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "sources/GameGui/GameGui.h"
#include "sources/GameGui/MenuHelp.h"
#include "sources/HelpManager.h"
#include "tests/sources/GameGui/language_menu_fixture.h"
#include "tools/gamedata/sectioned_text_writer.h"

namespace game_test {

// One section of a topic file; a null field leaves its key out.
struct HelpSection {
    const char16_t* eng;
    const char16_t* rus;
    const char16_t* pic;
};

inline Bytes TopicFile(const std::vector<HelpSection>& sections) {
    gamedata::SectionedTextWriter writer;
    int n = 0;
    for (const HelpSection& section : sections) {
        const std::string name = 's' + std::to_string(++n);
        writer.Section(std::u16string(name.begin(), name.end()));
        if (section.eng)
            writer.Key(u"text_eng", section.eng);
        if (section.rus)
            writer.Key(u"text_rus", section.rus);
        if (section.pic)
            writer.Key(u"pic", section.pic);
    }
    writer.Line(u"");
    return writer.Write().value();
}

inline std::string TopicEntry(lumora::i32 topic) {
    return std::string("help/") + HelpManager::TopicStem(topic) + ".top";
}

class HelpMenuTest : public LanguageMenuTest {
protected:
    void SetUp() override {
        LanguageMenuTest::SetUp();
        narrow_ = MakePicture(40, 30, kTestGray);
        wide_ = MakePicture(60, 20, kTestGray);
        graphics_->help_images.insert(lumora::String("narrow"), narrow_);
        graphics_->help_images.insert(lumora::String("wide"), wide_);
        config_.SetAgreementAccepted();
        config_.help_hints = 1;
    }
    void TearDown() override {
        help_.reset();
        data_.help_manager = nullptr;
        LanguageMenuTest::TearDown();
    }

    // Builds the help manager, which reads the state file, and starts the GUI on the main menu.
    void Start() {
        help_.emplace();
        help_->g_data = &data_;
        data_.help_manager = &*help_;
        InitGui();
    }

    void WriteState(const Bytes& bytes) { ASSERT_TRUE(gamedata::WriteFileBytes(Path("dm_help.hst"), bytes)); }
    // The state file's bytes; nothing when it is missing.
    std::optional<Bytes> State() const {
        std::ifstream in(Path("dm_help.hst"), std::ios::binary);
        if (!in)
            return std::nullopt;
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    MenuHelp* Help() const { return gui_->menu_help; }
    bool HelpOnTop() const { return Help()->Visible() && gui_->ForegroundWindow() == Help(); }

    lumora::Picture* narrow_ = nullptr;
    lumora::Picture* wide_ = nullptr;
    std::optional<HelpManager> help_;
};

}  // namespace game_test
