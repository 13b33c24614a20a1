#include "core/RunReported.h"

#include "core/database/Errors.h"
#include "core/database/Reconnect.h"
#include "core/Messages.h"

#include <QString>
#include <exception>

namespace {

void Reported(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const EConnectionLost &e) {
        DatabaseAction::lossShown();
        ShowWarning(false, e.message(), e.detail());
    } catch (const EServerRefused &e) {
        ShowWarning(false, EServerRefused::Warning(), e.message());
    } catch (const EDatabaseError &e) {
        ShowWarning(false, e.message(), QString());
    } catch (const std::exception &e) {
        ShowWarning(false, QString::fromLocal8Bit(e.what()), QString());
    }
}

} // namespace

void RunReported(const std::function<void()> &handler)
{
    DatabaseAction action;
    Reported(handler);
    // The desk shows what the database holds again once the action that opened its
    // connection anew is over, and then says why it had to.
    Reported([&action] { action.rereadAfterReconnect(); });
    if (const std::optional<QString> loss = action.takeLoss())
        ShowWarning(false, EConnectionLost::Warning(), *loss);
}
