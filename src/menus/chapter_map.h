#pragma once
// The chapter map: a little town of eight places, each opening one chapter, with a numbered
// pin beside each, props that move about, and a home button back to the title screen.

#include "platform/scene/scene.h"
#include "platform/scene/sprite.h"
#include "shell/base_scene.h"

#include <array>

/// The map's sparkle layer, while a map is on show.
extern pv::Weak<ParticleSetup> levelpart;

class Levelscreen : public BaseScene {
public:
    static pv::Ref<Levelscreen> create() { return pv::create<Levelscreen>(); }
    static pv::Ref<pv::Scene> scene() { return sceneOf<Levelscreen>(); }

    /// Where tile n (1 to 8) stands, in design units, and the chapter it opens.
    struct Tile {
        pv::Vec2 centre;
        int chapter = 0;
    };
    static constexpr std::array<Tile, 8> kTiles{{{{411, 203}, 1},
                                                 {{140, 255}, 6},
                                                 {{161, 523}, 2},
                                                 {{405, 683}, 5},
                                                 {{571, 496}, 8},
                                                 {{792, 654}, 4},
                                                 {{907, 495}, 7},
                                                 {{871, 286}, 3}}};
    /// The tile 1 to 8 whose 200 x 200 box holds the point (the lowest number on a border),
    /// or 0.
    static int tileAt(pv::Vec2 point);
    /// The picture of tile n.
    static constexpr NameFormat kTilePicture{"levelscreen_phase0%d.png", {1, 8}};

    void touchBegan(pv::Vec2 point) override;
    void touchMoved(pv::Vec2 point) override { touchPoint = point; }
    void touchEnded(pv::Vec2 point) override;
    /// Back to the title screen (from 1.5 s after the map opens).
    void backKeyPressed() override;

    // The timeline after the build.
    void show_more();
    void callFullAd();
    void idealAction();
    /// Opens the chapter of the chosen tile.
    void replaceScene();

    pv::Vec2 touchPoint;
    int chosenTile = 0;
    bool homeInCorner = false; ///< the home button has slid into its corner and takes taps
    pv::Ref<pv::Sprite> background, homeButton, languageButton;
    std::array<pv::Ref<pv::Sprite>, 8> tiles;
    std::array<pv::Ref<pv::Sprite>, 8> badges;

protected:
    bool build() override;

private:
    void addBackground();
    void addTiles();
    void addDecorations();
    void addBadges();
    void addButtons();
    void chooseTile(int tile);
};
