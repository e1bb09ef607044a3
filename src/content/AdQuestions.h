// The questions the ads ask a player before the network starts (the cookie
// panel, then the consent form), answered "yes" the way the autopilot's
// player does. Each call looks once; call it every frame until it is done.
#pragma once

enum class AdQuestion { Waiting, Answered, NotAsked };

namespace AdQuestions {
AdQuestion AnswerTheCookieQuestion();
AdQuestion AnswerTheConsentForm();
}  // namespace AdQuestions
