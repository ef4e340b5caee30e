/*
 * Defines the shared game state with its starting values, and derives the scale factors from
 * My_ScreenSize.
 */
#include "app/globals.h"

int Phase_runningView = 1;
int runningView = FlowFreshFood;
int runningViewForShare = 0;
int phase7_view = 0;

std::array<int, 10> Phase_1_Rendum_number{};
ShopperCode Phase_1_Char = 0;
std::array<std::array<int, 7>, 7> phase1_rendom_Display_number{};
int Phase2_MainBunch = 0;
std::array<int, 12> candySelected{};
int characterselected = 0;
std::array<int, 4> ph7_paper{}, ph7_ribbon{}, ph7_bow{}, ph7_card{};
std::array<int, 10> cakeViewrandChar{};
std::array<int, 10> candyViewrandChar{};
std::array<int, 4> Cake_type{}, ph7_flavour{}, ph7_cream{}, ph7_decoration{}, ph7_text{};

int music = 1;
int music2 = 1;

int LanguageID = 10;
// Both ratios are 0 until a real size is stored here.
pv::Size My_ScreenSize{0, 0};
bool isIphone = false, isIphone5 = false, isIphone6 = false;
int I5_Width = 0, I5_Height = 0;

float ScalePixels = 100.0f;
bool IsScaleWithAnimation = false;

int Phase5_Level = 1;
bool isMultiLanguagePopupOpen = false;
float Btn_Scale_Y = 1.0f;
bool isMainScreen = false;
bool isLanguageByDevice = false;
bool ispop = false;

// The reference is 1024 x 768 in landscape and 768 x 1024 in portrait. A 2048 x 1536 size gives 2
// on both axes; a square one is measured against 1024 on both.
float RatioX() {
    float w = My_ScreenSize.width, h = My_ScreenSize.height;
    return w / (w < h ? 768.0f : 1024.0f);
}

float RatioY() {
    float w = My_ScreenSize.width, h = My_ScreenSize.height;
    return h / (w > h ? 768.0f : 1024.0f);
}

float RatioMean() { return (RatioX() + RatioY()) / 2.0f; }
