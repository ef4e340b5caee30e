#pragma once
// What is on the screen, for the driver's `nodes` command and for play tests that find
// things as a child would: every picture, text and skeleton of the running scene in drawing
// order, with its box on screen in design units.

#include "platform/scene/node.h"

#include <vector>

namespace pv {

struct ScreenItem {
    NodeKind kind = NodeKind::Picture;
    Rect box;            // on the screen, design units
    bool visible = true; // it and all its ancestors
    uint8_t opacity = 255;
    int tag = Node::kNoTag;
    const Node* node = nullptr;
    /// Where it hides what is drawn beneath it, or catches the finger first (design units;
    /// empty where nothing is surely hidden): a button's whole picture, a character's box, an
    /// opaque picture, the opaque middle of any other picture.
    Rect cover;
};

std::vector<ScreenItem> walkScreen(const Node& root);
const char* kindName(NodeKind kind);

} // namespace pv
