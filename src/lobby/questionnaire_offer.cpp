/*
 * Uses a tutorial bit as the record that the questionnaire was already offered.
 */
#include "lobby/questionnaire_offer.h"

#include "app/tavoril_app.h"
#include "engine/core/platform.h"
#include "ui/popup/common_popup.h"
#include "user/user_info_manager.h"

namespace tavoril {

void OfferQuestionnaireOnce() {
  UserInfoManager& user = *UserInfoManager::Instance();
  if (user.CheckTutorial(TutorialID::QuestionnaireComplete)) return;
  // Set before the popup shows, so closing it without confirming still uses up the offer.
  user.SetTutorialStep(TutorialID::QuestionnaireComplete);
  CommonPopup::ShowCommonPopup(
      "축하합니다!", "원스토어 리워드 지원자격을 획득하셨습니다.\n소중한 의견 부탁드립니다.", "바로가기", "닫기",
      [] { engine::Platform::OpenURL(TavorilApp::questionnaireAddress); },
      [] {});
}

}  // namespace tavoril
