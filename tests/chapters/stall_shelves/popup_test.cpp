// The chore popup: opening, shrinking by itself, closing early, and closing one never opened.

#include "chapters/stall_shelves/phase2_popup.h"

#include "tests/shell/shell_fixture.h"

namespace {

class PopupTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        auto scene = pv::Scene::create();
        popup_ = Phase2_popup::create();
        scene->add(popup_, 100);
        show(scene);
    }
    pv::Ref<Phase2_popup> popup_;
};

TEST_F(PopupTest, ClosingOneNeverOpenedDoesNothing) {
    popup_->closeBigHintPopup();
    wait(0.5);
    EXPECT_EQ(popup_->card(), nullptr);
    EXPECT_TRUE(popup_->children().empty());
}

TEST_F(PopupTest, AFlowerPopupShowsItsWholeChoreAndShrinksByItself) {
    popup_->Popup_Animation(3);
    EXPECT_EQ(popup_->card()->scale(), 0);
    wait(0.55);
    EXPECT_NEAR(popup_->card()->scale(), 0.8f, 0.01f);
    EXPECT_NEAR(popup_->card()->x(), 529, 1);
    wait(3.0); // the demonstration holds 2.5 s, then the card shrinks in 0.5 s
    EXPECT_EQ(popup_->card()->scale(), 0);
    EXPECT_NEAR(popup_->card()->x(), 165, 1);
    popup_->closeBigHintPopup(); // the scene's close at 4 s finds it closed
    wait(0.3);
    EXPECT_EQ(popup_->card()->scale(), 0);
}

TEST_F(PopupTest, ReopeningRebuildsFromTheClosedPlaceAndAnEarlyCloseSkipsTheChore) {
    popup_->Popup_Animation(1);
    wait(0.55);
    auto* firstCard = popup_->card();
    popup_->Popup_Animation(2);
    EXPECT_NE(popup_->card(), firstCard);
    EXPECT_EQ(popup_->children().size(), 1u) << "the old card is gone";
    EXPECT_EQ(popup_->card()->scale(), 0);
    wait(0.2);
    popup_->closeBigHintPopup();
    wait(0.3);
    EXPECT_EQ(popup_->card()->scale(), 0);
    EXPECT_EQ(popup_->card()->runningActionCount(), 0) << "the chore never started";
}

} // namespace
