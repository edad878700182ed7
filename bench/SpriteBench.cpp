// One frame of a card table: every sprite is updated, then the ones that meet the dirty
// region are painted into a 640 x 480 back buffer, as a screen's render thread does it.
// About 120 sprites: the table, 104 cards, buttons and two counters.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/Graphics.h"
#include "base/GraphicsI.h"
#include "base/Image.h"
#include "base/Region.h"
#include "engine/ButtonSprite.h"
#include "engine/NumberSprite.h"
#include "engine/RotateCardSprite.h"

namespace {

using namespace lang;

constexpr int kCardW = 71;
constexpr int kCardH = 96;

// Opaque cells with cut corners, as the card faces have.
Ref<Image> cardStrip() {
  Ref<Image> img = make<Image>(14 * kCardW, 4 * kCardH, 1, false);
  for (int y = 0; y < img->getHeight(); ++y) {
    for (int x = 0; x < img->getWidth(); ++x) {
      const int cx = x % kCardW, cy = y % kCardH;
      const bool corner = (cx < 2 || cx >= kCardW - 2) && (cy < 2 || cy >= kCardH - 2);
      img->getPixels()[y * img->getWidth() + x] =
          corner ? 0u : 0xFF000000u | static_cast<uint32_t>(x * 31 + y);
    }
  }
  img->setTransparency(true);
  return img;
}

Ref<Image> opaque(int w, int h, uint32_t argb) {
  Ref<Image> img = make<Image>(w, h, 0, false);
  for (int i = 0; i < w * h; ++i) img->getPixels()[i] = argb;
  return img;
}

struct Table {
  Ref<Image> back = make<Image>(640, 480, 0, true);
  Ref<Graphics> backGraphics;
  Ref<Image> felt = opaque(640, 480, 0xFF106030u);
  Ref<Image> strip = cardStrip();
  Ref<Image> buttons = opaque(80, 100, 0xFF808080u);
  Ref<Image> digits = opaque(150, 20, 0xFFFFFFFFu);
  std::vector<Ref<Sprite>> sprites;
  std::vector<RotateCardSprite*> cards;
  Region region;
  Rectangle dirty;
  int frame = 0;

  Table() {
    backGraphics = back->getGraphics();
    Ref<Sprite> table = make<Sprite>();
    table->setImage(felt.get());
    sprites.push_back(table);
    for (int i = 0; i < 104; ++i) {
      Ref<RotateCardSprite> card = make<RotateCardSprite>();
      card->setImage(strip.get());
      card->buildShadow(false);
      card->setShadow(3, 3, 0, 0);
      card->setCard(i % 4, i % 13 + 1);
      card->setLocation(60 + (i % 10) * 56, 80 + (i / 10) * 30);
      cards.push_back(card.get());
      sprites.push_back(card);
    }
    for (int i = 0; i < 12; ++i) {
      Ref<ButtonSprite> b = make<ButtonSprite>(buttons.get(), 5, 2, 1, 0);
      b->setLocation(10 + i * 52, 450);
      b->setEnabled(true);
      sprites.push_back(b);
    }
    for (int i = 0; i < 2; ++i) {
      Ref<NumberSprite> n = make<NumberSprite>(i == 0 ? NumberSprite::NORMAL : NumberSprite::TIME);
      n->setImage(digits.get());
      n->setLocation(500, 10 + 24 * i);
      n->setValue(12345);
      sprites.push_back(n);
    }
    run();  // renders every card once
  }

  // One tick and one render; returns the sprites painted.
  int run() {
    dirty.setBounds(0, 0, 0, 0);
    bool changed = false;
    for (const Ref<Sprite>& s : sprites) {
      Rectangle r;
      if (s->update(frame, &r, &region)) {
        changed = true;
        Sprite::unionRect(&dirty, r);
      }
    }
    ++frame;
    if (!changed) return 0;
    Ref<Graphics> g = backGraphics->create();
    g->setClip(&region);
    int painted = 0;
    for (const Ref<Sprite>& s : sprites) {
      if (region.intersects(s->getBounds())) {
        s->paint(g.get());
        ++painted;
      }
    }
    g->dispose();
    region.clear();
    return painted;
  }
};

// The common frame: one card glides across the table.
void BM_FrameOneCardMoving(benchmark::State& state) {
  Table t;
  int painted = 0;
  for (auto _ : state) {
    RotateCardSprite* card = t.cards[50];
    if (!card->isBusy()) card->moveTo(card->getX() < 300 ? 560 : 60, card->getY(), 20);
    painted += t.run();
  }
  state.counters["painted/frame"] = benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
}

// The worst frame: the whole table is dirty (a screen exposed or a new deal).
void BM_FrameWholeTable(benchmark::State& state) {
  Table t;
  const Rectangle all(0, 0, 640, 480);
  for (auto _ : state) {
    t.sprites[0]->invalidateRect(&all);
    benchmark::DoNotOptimize(t.run());
  }
}

// A frame with nothing to do: every sprite is only asked.
void BM_FrameIdle(benchmark::State& state) {
  Table t;
  for (auto _ : state) benchmark::DoNotOptimize(t.run());
}

// Rendering one card turned by an odd angle (the smooth turn), as a table does once per change.
void BM_RenderTurnedCard(benchmark::State& state) {
  Ref<Image> strip = cardStrip();
  RotateCardSprite card;
  card.setImage(strip.get());
  card.buildShadow(false);
  card.setShadow(3, 3, 0, 0);
  int angle = 0;
  for (auto _ : state) {
    card.setAngle(10 + (angle++ % 30));
    card.render();
  }
}

// A two-deck table's 104 cards, copies of one, drawn afresh: each face twice and five in six
// face down, as a deal shows them. Cards that look alike share one picture ("pictures" counts
// those kept), so most renders find theirs made.
void BM_RenderDeckCopies(benchmark::State& state) {
  Ref<Image> strip = cardStrip();
  Ref<RotateCardSprite> first = make<RotateCardSprite>();
  first->setImage(strip.get());
  first->buildShadow(false);
  std::vector<Ref<RotateCardSprite>> cards{first};
  for (int i = 1; i < 104; ++i) cards.emplace_back(cast<RotateCardSprite>(first->clone().get()));
  int pass = 0;
  for (auto _ : state) {
    for (int i = 0; i < 104; ++i) {
      const bool faceDown = (i + pass) % 6 != 0;
      cards[static_cast<size_t>(i)]->setCard(faceDown ? 0 : (i / 2) % 4, faceDown ? 0 : (i / 2) % 13 + 1);
      cards[static_cast<size_t>(i)]->setShadow(pass % 2 == 0 ? 3 : 0, pass % 2 == 0 ? 3 : 0, 0, 0);
      cards[static_cast<size_t>(i)]->render();
    }
    ++pass;
  }
  state.counters["pictures"] = first->getPictures() != nullptr ? first->getPictures()->size() : 0;
  state.SetItemsProcessed(state.iterations() * 104);
}

}  // namespace

BENCHMARK(BM_FrameOneCardMoving);
BENCHMARK(BM_FrameWholeTable);
BENCHMARK(BM_FrameIdle);
BENCHMARK(BM_RenderTurnedCard);
BENCHMARK(BM_RenderDeckCopies)->Unit(benchmark::kMicrosecond);
