// Refused saves told in words (RefusedSave.h).
#include "app/screens/common/RefusedSave.h"

#include <QString>

#include "ado/Connection.h"
#include "forms/ErrorDialog.h"
#include "forms/Presenter.h"

namespace app {

RefusedSaveMessages::RefusedSaveMessages() {
    // The handler lambda captures this, so it is valid only while the object lives.
    previous_ = vb::setErrorHandler(
        [this](const vb::Err& e, std::string_view module, std::string_view procedure) {
            const forms::FailureText why = forms::describeFailure(e);
            if (!why.database) {
                // The earlier handler is put in force for this call, so handleError reaches it
                // instead of coming back into this lambda.
                vb::ScopedErrorHandler before(previous_);
                return vb::handleError(e, module, procedure);
            }
            const QString text =
                ado::lockWaitGivenUp(e.Description)
                    ? QString::fromLatin1(kGivenUpSave)
                    : QStringLiteral("The record could not be saved.\r\n") + why.sentence();
            const int answer = forms::MsgBox(text, forms::vbRetryCancel | forms::vbExclamation,
                                             QString(), why.detail);
            // Any answer but Retry counts as Ignore.
            return answer == forms::vbRetry ? vb::ErrAction::Retry : vb::ErrAction::Ignore;
        });
}

RefusedSaveMessages::~RefusedSaveMessages() {
    // Puts back the handler found at construction, so nested objects must end in reverse order of
    // creation.
    vb::setErrorHandler(std::move(previous_));
}

}  // namespace app
