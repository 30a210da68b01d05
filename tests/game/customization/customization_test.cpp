// The customization shop: trying, fitting and buying paints, decals and rims, the
// stored look at start-up, the number plate, and how the shop sits in the garage.
#include <algorithm>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_order.h"
#include "engine/ui/ui_rect.h"
#include "game/customization/button_element.h"
#include "game/customization/car_custom.h"
#include "game/customization/car_custom_manager.h"
#include "game/garage/main_menu.h"

using game::CarCustom;
using game::CarCustomManager;
using game::MainMenu;
using spoton_test::GameFixture;

namespace {

class Shop : public GameFixture {
  protected:
    void Open() {
        Enter("Garage");
        ASSERT_TRUE(CarCustomManager::Instance(engine));
        ASSERT_TRUE(CarCustom::Instance(engine));
    }
    CarCustomManager& shop() { return *CarCustomManager::Instance(engine); }
    CarCustom& catalogue() { return *CarCustom::Instance(engine); }
    MainMenu& menu() { return *MainMenu::Instance(engine); }
    engine::Material& body(int v = 0) { return *shop().CarMat[std::size_t(v)]; }
    engine::Material& drivingBody(int v = 0) { return *shop().GamePlayCarMat[std::size_t(v)]; }
    game::ButtonElement& Item(int i) {
        return *shop().ItemSpawnedList[std::size_t(i)]->GetComponent<game::ButtonElement>();
    }
    bool BuyShown() { return menu().BuyButton->activeSelf(); }
    void PressBuy() { menu().BuyButton->GetComponent<engine::Button>()->Click(); }
};

}  // namespace

TEST_F(Shop, AFreshStoreShowsItemZeroOwnedAndFittedInEveryList) {
    Open();
    for (auto spawn : {&CarCustomManager::SpawnColor, &CarCustomManager::SpawnDecals,
                       &CarCustomManager::SpawnRims}) {
        (shop().*spawn)();
        ASSERT_GE(shop().ItemSpawnedList.size(), 8u);
        EXPECT_FALSE(Item(0).Lock->activeSelf());
        EXPECT_TRUE(Item(0).SelectedIcon->activeSelf());
        for (std::size_t i = 1; i < shop().ItemSpawnedList.size(); ++i) {
            EXPECT_TRUE(Item(int(i)).Lock->activeSelf()) << i;
            EXPECT_FALSE(Item(int(i)).SelectedIcon->activeSelf()) << i;
        }
    }
    EXPECT_EQ(body().mainTexture(), catalogue().DefaultTexture[0]) << "the colour state";
    EXPECT_EQ(body().mainColor(), catalogue().Colors[0].Colors);
}

// Every family of the shop's table, opened with its tab: its grid shows item 0 owned and
// fitted and the others locked; a locked item pressed is tried on and offered, and bought
// it is stored as owned and fitted under the family's own keys.
TEST_F(Shop, EveryFamilyOpensFromItsTabAndSellsUnderItsOwnKeys) {
    store().RunFirstRunSeeding(nullptr);
    Open();
    // The shop opens from the showroom, as the player opens it.
    ASSERT_TRUE(
        engine.scenes().active().Find("Customize")->GetComponent<engine::Button>()->Click());
    const auto tabs = CarCustomManager::FamilyTabs();
    ASSERT_GE(tabs.size(), 3u);
    for (const CarCustomManager::FamilyTab& tab : tabs) {
        const std::string key(tab.storeKey);
        SCOPED_TRACE(key);
        engine::GameObject* button = engine.scenes().active().Find(std::string(tab.name));
        ASSERT_NE(button, nullptr) << "the family has a tab";
        EXPECT_EQ(
            button->transform().Find("Caption")->gameObject().GetComponent<engine::Text>()->text,
            tab.caption);
        ASSERT_TRUE(button->GetComponent<engine::Button>()->Click());
        ASSERT_GE(shop().ItemSpawnedList.size(), 2u);
        EXPECT_TRUE(Item(0).SelectedIcon->activeSelf());
        EXPECT_FALSE(Item(0).Lock->activeSelf());
        EXPECT_TRUE(Item(1).Lock->activeSelf());

        ASSERT_TRUE(shop().ItemSpawnedList[1]->GetComponent<engine::Button>()->Click());
        EXPECT_TRUE(BuyShown()) << "tried on and offered";
        EXPECT_EQ(store().GetInt(key + "0"), 0) << "a try stores nothing";
        store().SetInt("CC", CarCustomManager::kItemPrice);
        PressBuy();
        EXPECT_EQ(store().GetInt("CC"), 0);
        EXPECT_EQ(store().GetInt(key + "01"), 1) << "owned";
        EXPECT_EQ(store().GetInt(key + "0"), 1) << "fitted";
        EXPECT_TRUE(Item(1).SelectedIcon->activeSelf());
        EXPECT_FALSE(Item(1).Lock->activeSelf());
    }
}

TEST_F(Shop, TryingALockedPaintShowsItOnBothMaterialsAndArmsTheBuyButton) {
    Open();
    shop().SpawnColor();
    shop().ApplyColor(3);
    EXPECT_EQ(body().mainColor(), catalogue().Colors[3].Colors);
    EXPECT_EQ(&drivingBody(), shop().GamePlayCarMat[0].get());
    EXPECT_EQ(drivingBody().mainColor(), catalogue().Colors[3].Colors)
        << "the driving car's material too";
    EXPECT_TRUE(BuyShown());
    EXPECT_EQ(menu().PriceText->text, "Price 500");
    EXPECT_EQ(store().GetInt("Color0"), 0) << "a try stores nothing";

    store().SetInt("CC", 499);
    PressBuy();
    EXPECT_EQ(store().GetInt("CC"), 499);
    EXPECT_TRUE(BuyShown());
    store().SetInt("CC", 500);
    PressBuy();
    EXPECT_EQ(store().GetInt("CC"), 0);
    EXPECT_EQ(store().GetInt("Color03"), 1);
    EXPECT_EQ(store().GetInt("Color0"), 3);
    EXPECT_EQ(store().GetInt("DecalsEquiped0"), 0);
    EXPECT_FALSE(BuyShown());
    EXPECT_FALSE(Item(3).Lock->activeSelf());
    EXPECT_TRUE(Item(3).SelectedIcon->activeSelf());
    EXPECT_FALSE(Item(0).SelectedIcon->activeSelf()) << "the only selected mark";
}

TEST_F(Shop, EachFamilyStoresItsOwnKeys) {
    store().RunFirstRunSeeding(nullptr);
    store().SetInt("Decals02", 1);
    store().SetInt("Rims05", 1);
    Open();
    shop().ApplyDecale(2);
    EXPECT_EQ(store().GetInt("Decals0"), 2);
    EXPECT_EQ(store().GetInt("DecalsEquiped0"), 1);
    EXPECT_EQ(body().mainColor(), engine::Color::White()) << "the decal state";
    EXPECT_EQ(body().mainTexture(), catalogue().Decals[2].DecaleTexture);
    shop().ApplyRims(5);
    EXPECT_EQ(store().GetInt("Rims0"), 5);
    EXPECT_EQ(shop().tyreMat[0]->mainTexture(), catalogue().Rims[5].RimsTexture);
    EXPECT_EQ(body().mainTexture(), catalogue().Decals[2].DecaleTexture)
        << "rims leave the paint alone";
    shop().ApplyDecale(0);
    EXPECT_EQ(store().GetInt("DecalsEquiped0"), 0);
    EXPECT_EQ(store().GetInt("Decals0"), 2) << "removing the decal keeps the fitted one stored";
    EXPECT_EQ(body().mainColor(), catalogue().Colors[0].Colors) << "back to the fitted paint";
}

TEST_F(Shop, OwnershipMeansExactlyOneWhenApplying) {
    store().RunFirstRunSeeding(nullptr);
    store().SetInt("Color04", 2);  // not 0: the list hides the lock, but it is not owned
    Open();
    shop().SpawnColor();
    EXPECT_FALSE(Item(4).Lock->activeSelf());
    shop().ApplyColor(4);
    EXPECT_TRUE(BuyShown()) << "only 1 counts as owned when applying";
    EXPECT_EQ(store().GetInt("Color0"), 0);
}

TEST_F(Shop, ABuyArmedForAnotherFamilyMarksNothingOutsideTheGrid) {
    Open();
    shop().SpawnColor();
    shop().ApplyColor(11);  // armed for paint item 11
    shop().SpawnRims();     // the grid now shows 8 rims
    store().SetInt("CC", 500);
    PressBuy();
    EXPECT_EQ(store().GetInt("Color011"), 1) << "the purchase goes through";
    EXPECT_EQ(store().GetInt("Color0"), 11);
    EXPECT_TRUE(Item(0).SelectedIcon->activeSelf()) << "the rim grid's marks are untouched";
}

TEST_F(Shop, TheStoredLookComesBackAtTheNextGarageStart) {
    store().RunFirstRunSeeding(nullptr);
    store().SetInt("Color0", 5);
    store().SetInt("Rims0", 2);
    store().SetString("NumberPlate0", "SPOT-0N");
    Open();
    EXPECT_EQ(body().mainColor(), catalogue().Colors[5].Colors);
    EXPECT_EQ(shop().tyreMat[0]->mainTexture(), catalogue().Rims[2].RimsTexture);
    store().SetInt("DecalsEquiped0", 1);
    store().SetInt("Decals0", 4);
    Open();
    EXPECT_EQ(body().mainTexture(), catalogue().Decals[4].DecaleTexture);
    EXPECT_EQ(body().mainColor(), engine::Color::White()) << "the paint colour is ignored";
}

TEST_F(Shop, PlateTextIsFilteredByTheFieldAndStoredExactly) {
    Open();
    engine.world().Find("CustomizePanel", true)->SetActive(true);  // the player opened the shop
    auto& field = *shop().NumberInput;
    const struct {
        std::string typed;
        std::string stored;
    } cases[] = {
        {"AB 123", "AB 123"},
        {"SPOT-ON-2026-XL", "SPOT-ON-20"},  // 10 characters at most
        {std::string("A\0B\x01\x7f"
                     "C",
                     6),
         "ABC"},  // control bytes dropped
        {"\xff\xfe"
         "OK\xc3\x28",
         "OK"},               // invalid UTF-8 dropped
        {"a/b;c'd", "abcd"},  // only letters, digits, space, hyphen
        {"", ""},
    };
    for (const auto& c : cases) {
        field.SetText("");
        field.Type(c.typed);
        field.EndEdit();
        EXPECT_EQ(store().GetString("NumberPlate0"), c.stored);
    }
    field.SetText("");
    field.Type(std::string(1 << 20, 'Z'));
    field.EndEdit();
    EXPECT_EQ(store().GetString("NumberPlate0"), "ZZZZZZZZZZ");
}

// The shop edits the car on show: while it is open the browse arrows are away (the right
// one would lie under the panel), the car's name and blurb move clear of the panel, and
// the panel stops short of the button that closes it.
TEST_F(Shop, OpeningTheShopPutsTheArrowsAwayAndLeavesItsButtonClear) {
    Open();
    auto& world = engine.world();
    engine::GameObject* toggle = world.Find("Customize");
    ASSERT_NE(toggle, nullptr);
    engine::GameObject* panel = world.Find("CustomizePanel", true);
    ASSERT_NE(panel, nullptr);
    for (const bool open : {true, false, true}) {
        SCOPED_TRACE(open ? "opened" : "closed");
        ASSERT_TRUE(toggle->GetComponent<engine::Button>()->Click());
        EXPECT_EQ(panel->activeSelf(), open);
        for (const char* arrow : {"Prev", "Next"}) {
            engine::GameObject* a = world.Find(arrow, true);
            ASSERT_NE(a, nullptr) << arrow;
            EXPECT_EQ(a->activeInHierarchy(), !open) << arrow;
        }
        engine::GameObject* blurb = world.Find("VehicleBlurb");
        ASSERT_NE(blurb, nullptr);
        const engine::PixelRect text = blurb->GetComponent<engine::UiRect>()->ScreenRect();
        const engine::PixelRect shopRect = panel->GetComponent<engine::UiRect>()->ScreenRect();
        // Its lines are centred in the rect: the centre moves off the shop's side.
        const float centre = (text.min.x + text.max.x) * 0.5f;
        if (open)
            EXPECT_LT(centre, 960.0f - 100.0f) << "the blurb moves away from the shop";
        else
            EXPECT_NEAR(centre, 960.0f, 0.5f) << "centred again";
        EXPECT_LT(centre, shopRect.min.x);
    }
    const engine::PixelRect shopRect = panel->GetComponent<engine::UiRect>()->ScreenRect();
    const engine::PixelRect button = toggle->GetComponent<engine::UiRect>()->ScreenRect();
    EXPECT_LE(shopRect.max.y, button.min.y) << "the panel ends above its own button";
}

// A fitted item's selected bar is drawn after (over) the item's picture, in every list.
TEST_F(Shop, TheSelectedBarIsDrawnOverTheItemsPicture) {
    Open();
    for (auto spawn : {&CarCustomManager::SpawnColor, &CarCustomManager::SpawnDecals,
                       &CarCustomManager::SpawnRims}) {
        (shop().*spawn)();
        engine.world().Find("CustomizePanel", true)->SetActive(true);
        const std::vector<engine::GameObject*> order = engine::UiDrawOrder::Collect(engine.world());
        auto at = [&order](const engine::GameObject* o) {
            return std::find(order.begin(), order.end(), o) - order.begin();
        };
        game::ButtonElement& fitted = Item(0);
        ASSERT_TRUE(fitted.SelectedIcon->activeInHierarchy());
        const auto bar = at(fitted.SelectedIcon.get());
        ASSERT_LT(bar, std::ptrdiff_t(order.size()));
        EXPECT_GT(bar, at(&fitted.gameObject()));
        if (spawn == &CarCustomManager::SpawnRims) {
            ASSERT_TRUE(fitted.Image) << "a rim's picture sits on a child of the item";
            EXPECT_GT(bar, at(&fitted.Image->gameObject()));
        }
    }
}

// Every rim of the shop has its own shape: fitting one puts it on all four wheels of the
// shown car, and no two rims look alike.
TEST_F(Shop, EachRimFitsItsOwnShapeOnEveryWheel) {
    Open();
    std::vector<engine::MeshRef> shapes;
    for (int i = 0; i < int(catalogue().Rims.size()); ++i) {
        store().SetInt("Rims0" + std::to_string(i), 1);
        shop().ApplyRims(i);
        engine.Tick();
        engine::MeshRef shape;
        for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
            const auto* rim = menu()
                                  .VehicleSpawned->transform()
                                  .Find(wheel)
                                  ->gameObject()
                                  .GetComponent<engine::MeshRenderer>();
            ASSERT_TRUE(rim && rim->mesh) << wheel;
            if (!shape)
                shape = rim->mesh;
            EXPECT_EQ(rim->mesh, shape) << "rim " << i << " on " << wheel;
        }
        for (std::size_t j = 0; j < shapes.size(); ++j)
            EXPECT_NE(shapes[j]->positions, shape->positions) << "rims " << j << " and " << i;
        shapes.push_back(shape);
    }
    EXPECT_EQ(shapes.size(), 8u);
}

// A car bought in the garage wears its saved paint (red, item 0, on a fresh store) from
// the first time it is shown, takes each paint chosen for it afterwards, red included,
// also when the shop was open at the purchase, and wears the last one in the level.
TEST_F(Shop, ABoughtCarTakesThePaintChosenForItOnShowAndInTheLevel) {
    Open();
    auto click = [&](std::string_view name) {
        engine::GameObject* obj = engine.world().Find(name);
        ASSERT_TRUE(obj) << name;
        auto* button = obj->GetComponent<engine::Button>();
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->interactable()) << name;
        button->Click();
        engine.Tick();
    };
    const int van = 4;
    const engine::Color red = catalogue().Colors[0].Colors;
    store().SetInt("CC", 100000);
    for (int i = 0; i < van; ++i)
        click("Next");
    ASSERT_EQ(menu().currentIndex, van);
    EXPECT_EQ(body(van).mainColor(), red) << "the saved paint, not the van's white";
    EXPECT_EQ(body(van).mainTexture(), catalogue().DefaultTexture[van]);
    click("Customize");  // the grid of a car not owned yet: its items cannot be pressed
    click("BuyButton");
    ASSERT_EQ(store().GetInt("Vehicles4"), 1);
    for (int paint : {3, 0}) {
        SCOPED_TRACE(paint);
        click("Item" + std::to_string(paint));
        if (paint != 0)
            click("BuyButton");
        EXPECT_EQ(store().GetInt("Color4"), paint);
        EXPECT_EQ(body(van).mainColor(), catalogue().Colors[std::size_t(paint)].Colors);
        EXPECT_EQ(body(van).mainTexture(), catalogue().DefaultTexture[van]);
        EXPECT_TRUE(Item(paint).SelectedIcon->activeSelf());
    }
    click("Customize");
    click("OnPlay");
    click("LevelButton0");
    ASSERT_TRUE(RunUntilScene("GamePlay"));
    engine.RunFor(0.5);
    const engine::GameObject* car = engine.world().Find("Body");
    ASSERT_TRUE(car);
    const auto* paint = car->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(paint && paint->material);
    EXPECT_EQ(paint->material->mainColor(), red) << "red in the level";
}

// What the player sees in the grid while trying things on: the tab of the family on show
// is lit, the fitted item has its bar, and the item tried on (not owned) has a frame of its
// own, until it is bought, or something else is put on in its place (on the same car).
TEST_F(Shop, TheItemTriedOnIsFramedAndTheShownTabLit) {
    store().RunFirstRunSeeding(nullptr);
    Open();
    engine::Scene& scene = engine.scenes().active();
    ASSERT_TRUE(scene.Find("Customize")->GetComponent<engine::Button>()->Click());
    auto press = [&](const char* name) {
        ASSERT_TRUE(scene.Find(name)->GetComponent<engine::Button>()->Click()) << name;
    };
    auto pressItem = [&](int i) {
        ASSERT_TRUE(shop().ItemSpawnedList[std::size_t(i)]->GetComponent<engine::Button>()->Click())
            << i;
    };
    // The items framed as tried, and the one with the fitted bar.
    auto tried = [&] {
        std::vector<int> on;
        for (int i = 0; i < int(shop().ItemSpawnedList.size()); ++i)
            if (Item(i).TriedIcon->activeSelf())
                on.push_back(i);
        return on;
    };
    auto lit = [&](const char* tab) {
        return scene.Find(tab)->GetComponent<engine::Image>()->color == shop().shownTab;
    };
    using Marks = std::vector<int>;

    press("SpawnColor");
    EXPECT_TRUE(lit("SpawnColor"));
    EXPECT_FALSE(lit("SpawnRims"));
    EXPECT_EQ(tried(), Marks{}) << "nothing tried yet";
    pressItem(5);
    EXPECT_EQ(tried(), Marks{5});
    EXPECT_TRUE(Item(0).SelectedIcon->activeSelf()) << "the fitted paint keeps its bar";
    pressItem(7);
    EXPECT_EQ(tried(), Marks{7}) << "one tried item at a time";

    // Another family's grid shows its own marks; back on paint the try is still worn.
    press("SpawnRims");
    EXPECT_TRUE(lit("SpawnRims"));
    EXPECT_FALSE(lit("SpawnColor"));
    EXPECT_EQ(tried(), Marks{});
    press("SpawnColor");
    EXPECT_EQ(tried(), Marks{7});

    // Fitting an owned paint takes the try off.
    pressItem(0);
    EXPECT_EQ(tried(), Marks{});
    // A decal tried over the paint is the body's try now: the paint grid frames nothing.
    pressItem(4);
    press("SpawnDecals");
    pressItem(2);
    EXPECT_EQ(tried(), Marks{2});
    press("SpawnColor");
    EXPECT_EQ(tried(), Marks{});

    // Bought, the try becomes the fitted item.
    pressItem(4);
    store().SetInt("CC", CarCustomManager::kItemPrice);
    PressBuy();
    EXPECT_EQ(tried(), Marks{});
    EXPECT_TRUE(Item(4).SelectedIcon->activeSelf());
}
