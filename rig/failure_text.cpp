/*
 * Builds the user's failure note from three parts: a phrase for the stage that failed, the port or
 * a placeholder when none is set, and a cause in parentheses.
 */
#include "rig/failure_text.h"

namespace pelorin::rig {
namespace {

std::string_view WhatFailed(RigStage stage) {
    switch (stage) {
    case RigStage::kConnect:
        return "リグに接続できません";
    case RigStage::kNoAnswer:
        return "リグが応答しません";
    case RigStage::kUnreadable:
        return "リグの応答を読めません";
    }
    // Reached only for a stage value outside the listed ones, which falls back to the connect
    // phrase.
    return "リグに接続できません";
}

std::string Why(const RigFailure& failure) {
    switch (failure.cause) {
    case RigCause::kRefused:
        return "接続を拒否されました";
    case RigCause::kNoDevice:
        return "デバイスがありません";
    case RigCause::kBusy:
        return "ほかのプログラムが使用中です";
    case RigCause::kDenied:
        return "アクセスが許可されていません";
    case RigCause::kTimeout:
        return "時間内に応答がありません";
    case RigCause::kLinkLost:
        return "接続が切れました";
    case RigCause::kGarbled:
        return "応答の形式が違います";
    case RigCause::kBadSetting:
        return "ポートの設定が正しくありません";
    case RigCause::kUnknownModel:
        // The unknown model's name, held in `detail`, follows the phrase.
        return "Hamlib にない機種です: " + failure.detail;
    case RigCause::kOther:
        break;
    }
    // kOther, and any cause value not listed, gives the raw detail.
    return failure.detail;
}

} // namespace

std::string FailureText(const RigFailure& failure, std::string_view port) {
    std::string text(WhatFailed(failure.stage));
    text += ": ";
    text += port.empty() ? std::string_view("(ポート未設定)") : port;
    const std::string why = Why(failure);
    // An empty cause leaves out the parentheses as well.
    if (!why.empty())
        text += " (" + why + ")";
    return text;
}

} // namespace pelorin::rig
