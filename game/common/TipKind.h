#pragma once
// What a tip dialog tells the player; each kind has its own message and buttons. The gold purchase
// form is a tip dialog of no kind.

enum class TipKind {
    NONE = 0,
    CONFIRM_SKIN_PURCHASE = 1,  // yes / no
    CONNECTION_FAILED = 2,      // back to the login screen
    GOLD_SHORT = 3,
    NAME_EMPTY = 4,           // real-name registration without a name
    ID_NUMBER_EMPTY = 5,      // or without an identity card number
    WAITING = 7,              // animated dots, no button; whoever opened it removes it
    TAKEN_OUT_OF_ROOM = 8,    // the PK room let the player go; back to the main menu
    SIGN_IN_UNAVAILABLE = 9,  // WeChat sign-in is not available on this device
};
