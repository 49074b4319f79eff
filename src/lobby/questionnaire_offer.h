#pragma once
// The questionnaire, offered once per player: from the class reached in the top bar and from the
// avatar level-up popup.
namespace tavoril {

// Unless the player has had the offer: records it (the tutorial bit, sent to the server) and shows
// the popup whose confirm opens the questionnaire's address in the browser.
void OfferQuestionnaireOnce();

}  // namespace tavoril
