#pragma once
// The kinds of popup dialog, one per dialog class. The values are used only
// inside the game (never stored or sent), so the gaps carry no meaning.

enum eUIType : int {
    UI_WIN = 0,          ///< WinDlg, layout "res/csb/win.csb" handed over by the manager
    UI_PAUSE = 1,        ///< PauseDlg, layout "res/csb/pause.csb" handed over by the manager
    UI_STORE = 2,        ///< StoreDlg
    UI_SET = 3,          ///< SetDlg
    UI_BUY_PROP = 6,     ///< BuyPropDlg
    UI_FREE_PROP = 7,    ///< FreePropDlg
    UI_DAILY = 8,        ///< DailyDlg
    UI_NOVICE_GIFT = 9,  ///< NoviceGiftDlg
    UI_LOSE = 10,        ///< LoseDlg, layout "res/csb/lose.csb" handed over by the manager
    UI_PROP = 11,        ///< PropDlg
    UI_RATE = 12,        ///< RateDlg
    UI_RELIVE = 13,      ///< ReliveDlg
    UI_REWARD = 14,      ///< RewardDlg
    UI_TURNTABLE = 15,   ///< TurntableDlg
    UI_LANGUAGE = 16,    ///< LanguageDlg
    UI_HELP = 17,        ///< HelpDlg
};
