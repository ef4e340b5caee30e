#pragma once
// The game's global state: plain variables that live as long as the process. The chapter map,
// the panel and the chapter scenes write them; the checkout counter reads the hand-over values.
// Arrays are indexed from 1, as the scenes count goods and customers.

#include "platform/base/geometry.h"

#include <array>

// Which flow the checkout counter serves (runningView). Chapter scenes also store their
// chapter number 3 to 8 in it, which nothing tests.
enum FlowCode : int {
    FlowFreshFood = 1,
    FlowShoppingList = 2,
    FlowFoodCounter = 3,
    FlowStoreUpkeep = 4,
    FlowTrolleyParking = 5,
    FlowRecycling = 6,
    FlowTreats = 7,
    FlowUniform = 8,
    FlowCandy = 71,
    FlowCake = 72,
};

// Customers on the stall and cake paths: 1 man1, 2 man2, 3 Mom_1, 4 Mom_2, 5 Mom_3, 6 Mom_4.
using ShopperCode = int;
// Customers on the candy path: 1 Mom_2, 2 Mom_3, 3 Mom_1, 4 Mom_4, 5 man1, 6 man2.
using CandyShopperCode = int;
// The fresh-food product number 1 to 24 shared by the stall and the checkout.
using FoodKind = int;

// Chapter and flow.
extern int Phase_runningView;   // the current chapter 1 to 8
extern int runningView;         // a FlowCode
extern int runningViewForShare; // the share code of the scene on show
extern int phase7_view;         // 1 cake making, 2 cake boxing, 0 otherwise

// Hand-over from the chapters to the checkout counter.
extern std::array<int, 10> Phase_1_Rendum_number;                      // [1..5] FoodKind, list order
extern ShopperCode Phase_1_Char;                                       // the stall's customer
extern std::array<std::array<int, 7>, 7> phase1_rendom_Display_number; // [bag 1..5][digit column]
extern int Phase2_MainBunch;                                           // shelf set 1 to 3
extern std::array<int, 12> candySelected;                              // checkout item numbers
extern int characterselected;                                          // the customer at the checkout
extern std::array<int, 4> ph7_paper, ph7_ribbon, ph7_bow, ph7_card;    // [cake 1..3] wrapping
extern std::array<int, 10> cakeViewrandChar;                           // [1..3] ShopperCode
extern std::array<int, 10> candyViewrandChar;                          // [1..3] CandyShopperCode
extern std::array<int, 4> Cake_type, ph7_flavour, ph7_cream, ph7_decoration, ph7_text;

// Sound switches (not stored): 1 on, 0 off.
extern int music;  // background music
extern int music2; // sound effects

// Language and screen.
extern int LanguageID; // index into the text arrays, 0 to 54
extern pv::Size My_ScreenSize;
extern bool isIphone, isIphone5, isIphone6;
extern int I5_Width, I5_Height;

// Banner fit.
extern float ScalePixels;
extern bool IsScaleWithAnimation;

// Menus and the parking puzzle.
extern int Phase5_Level;
extern bool isMultiLanguagePopupOpen;
extern float Btn_Scale_Y;
extern bool isMainScreen;
extern bool isLanguageByDevice;
extern bool ispop;

// Design-space factors, computed afresh from My_ScreenSize at each use.
float RatioX();
float RatioY();
float RatioMean();
