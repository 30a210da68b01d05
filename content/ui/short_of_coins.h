#pragma once
// On the garage's buy button: a press that bought nothing (too few coins, the buy button
// still offered and the balance as it was) rattles the button and says so, where the
// purchase itself leaves everything as it was without a word.
//
// Pressed() is wired to the button, so it runs before the purchase (a run-time listener)
// and notes the balance; the next update looks at what the press did.

#include <string>

#include "engine/core/component.h"
#include "engine/core/life_token.h"

namespace content::ui {

class Notice;
class Shake;

class ShortOfCoins : public engine::Component {
  public:
    engine::Ref<Notice> notice;
    engine::Ref<Shake> shake;
    std::string message = "Not enough coins: win levels, or watch a video for more";

    void Pressed();
    void OnUpdate() override;
    void OnDisable() override { pending_ = false; }  // hidden: the press bought it

  private:
    bool pending_ = false;
    int before_ = 0;  // the balance when pressed
};

}  // namespace content::ui
