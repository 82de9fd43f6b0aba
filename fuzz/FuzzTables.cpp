// A language table from the input in place of one of the three shipped ones:
// the tables are read again, every text key is looked up in the chosen
// language, texts are set and fitted on widgets of the home screen and drawn.
#include <string>

#include "app/ScreenFit.h"
#include "fuzz/FuzzGame.h"
#include "i18n/CsvParser.h"
#include "i18n/LanguageManager.h"
#include "platform/core/Director.h"
#include "platform/ui/Text.h"
#include "scenes/HelloWorld.h"
#include "tests/support/Driver.h"

namespace {
const char* const kTables[] = {"Language/Language.csv", "Language/FontName.csv", "Language/FontSize.csv"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::Driver& game = fuzz::Game();
    fuzz::Bytes in(data, size);
    const int table = in.byte() % 3;
    const auto language = static_cast<eLanguageTypeEx>(in.byte() % LANGUAGE_AUTO);
    for (const char* name : kTables) fuzz::RemoveAsset(name);
    const size_t skip = size < 2 ? size : 2;
    fuzz::WriteAsset(kTables[table], data + skip, size - skip);

    // The reader on its own, then the manager over all three tables.
    auto parser = CsvParser::create(kTables[table]);
    for (const std::string& id : parser->GetIds()) parser->GetData(id, "play");
    LanguageManager::obj().LoadTables();
    LanguageManager::SetLanguage(language);
    for (const std::string& key : LanguageKey::obj().All()) {
        LanguageManager::GetStringByKey(key);
        LanguageManager::FontSizeFromCell(LanguageManager::GetFontSizeByKey(key), 30.f);
    }
    SwitchScene(HelloWorld::createScene());
    game.step(2);
    auto text = pf::Text::create();
    text->setContentSize(pf::Size(300.f, 60.f));
    pf::Director::getInstance().getRunningScene()->addChild(text);
    for (const char* key : {"play", "level", "claim_double"}) LanguageManager::SetLocalText(text.get(), key);
    fuzz::Draw();
    fuzz::Rest();
    return 0;
}
