// Easing curves: exact end points for every curve, and the shapes that
// matter (default out-quad, symmetric in-outs, overshooting back).
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

using namespace engine;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (size_t i = 0; i < kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(easeName(e));
    EXPECT_EQ(evaluateEase(e, 0.0f), 0.0f);
    EXPECT_EQ(evaluateEase(e, 1.0f), 1.0f);
    EXPECT_EQ(evaluateEase(e, -0.5f), 0.0f);  // clamped
    EXPECT_EQ(evaluateEase(e, 1.5f), 1.0f);
    // Continuous near the ends: no jump where the formula takes over.
    EXPECT_NEAR(evaluateEase(e, 1e-6f), 0.0f, 0.01f);
    EXPECT_NEAR(evaluateEase(e, 1 - 1e-6f), 1.0f, 0.01f);
  }
}

TEST(Ease, KnownValues) {
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  EXPECT_FLOAT_EQ(evaluateEase(Ease::Linear, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(evaluateEase(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(evaluateEase(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(evaluateEase(Ease::InCubic, 0.5f), 0.125f);
  EXPECT_FLOAT_EQ(evaluateEase(Ease::OutBounce, 1 / 2.75f), 1.0f);
  const Ease symmetric[] = {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                            Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce};
  for (Ease e : symmetric) EXPECT_NEAR(evaluateEase(e, 0.5f), 0.5f, 1e-5f) << easeName(e);
  // Back overshoots past the end before settling; in-back dips below the start.
  EXPECT_GT(evaluateEase(Ease::OutBack, 0.6f), 1.0f);
  EXPECT_LT(evaluateEase(Ease::InBack, 0.3f), 0.0f);
}
