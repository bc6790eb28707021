/*
 * Runs one window procedure on the calling thread. Init installs the procedure's name on the
 * thread state and takes the request. The loop then waits for each event and passes it to
 * TakeEvent until a handler returns Fatal, and Kill undoes the set-up. TakeEvent offers every
 * event first to the attached components, then to the virtual field handlers (Accepted,
 * NewSelection, Selected, then TakeFieldEvent) or the window handlers (CloseWindow, Completed).
 * With PRIMARY set the manager acts as a form. PrimeUpdate saves the buffers of FILES and keeps
 * the primed record in SAVED. Completion stores according to INSERTACTION or CHANGEACTION, and the
 * close path compares the buffer with SAVED to decide whether to ask.
 */
#include "platform/ui/windows/window_manager.h"

#include "platform/core/message.h"
#include "platform/core/thread_state.h"
#include "platform/ui/windows/toolbar_state.h"

namespace ui {

// procedureName_ is the name Init puts on the thread state and RestoreWindow keys the window's
// saved place by.
WindowManager::WindowManager(QString procedureName) : procedureName_(std::move(procedureName)) {}

WindowManager::~WindowManager() = default;

void WindowManager::Run()
{
    // The loop runs only when Init reports Benign. A derived Init that returns Notify, as when
    // PrimeUpdate ended the form, goes straight to Kill without waiting for any event.
    if (Init() == Level::Benign) {
        for (;;) {
            // wait blocks until the window's next event; event_ is what EVENT(), FIELD() and
            // KEYCODE() read while the handlers run.
            event_ = window->wait();
            if (TakeEvent() == Level::Fatal) break;
        }
    }
    // Kill runs on both paths, after a Fatal event and after a refused Init, so the thread's
    // previous procedure name is put back either way.
    Kill();
    // Any RESPONSE other than Completed or Cancelled reaches the caller as Cancelled; e.g. the
    // None (0) left by TakeRequest becomes 2.
    ProcResponse() = (RESPONSE == RESPONSE::Completed || RESPONSE == RESPONSE::Cancelled) ? RESPONSE
                                                                                          : RESPONSE::Cancelled;
}

// --- set-up and tear-down

Level WindowManager::Init()
{
    // The thread's previous name is kept so that Kill can restore it, leaving the caller's name
    // intact when a procedure runs inside another on the same thread.
    ThreadState& t = ThreadState::current();
    previousProcedureName_ = t.procedureName;
    t.procedureName = procedureName_;
    // Taken before a derived Init builds its window, since AddCloseButton and PrimeUpdate read
    // REQUEST.
    TakeRequest();
    return Level::Benign;
}

void WindowManager::TakeRequest()
{
    // ORIGINALREQUEST keeps the request as it arrived; TakeCloseEvent checks it to know whether
    // the record was primed for an insert.
    REQUEST = ProcRequest();
    ORIGINALREQUEST = REQUEST;
    // The actions are reset on every run, so a derived Init that wants others sets them after
    // calling this base. With these values an insert stores and closes, a change writes back and
    // closes, a delete asks first, and CANCELACTION 3 sets both the check bit (1) and the ask bit
    // (2).
    INSERTACTION = 2;
    CHANGEACTION = 2;
    DELETEACTION = 2;
    CANCELACTION = 3;
    // VCRREQUEST holds the address of the NavRequest slot, so writes through it change that shared
    // value itself.
    VCRREQUEST = &NavRequest();
    // Once copied, both are zeroed, so a procedure this window starts through RunProcedure sees
    // only the request it is given.
    ProcRequest() = 0;
    ProcResponse() = 0;
}

Level WindowManager::Kill()
{
    // Components are told while the window is still open; the window closes after them.
    for (WindowComponent* c : components_) c->Kill();
    // the saved buffer copies are released without being put back
    savedFiles_.clear();
    // window may still be null when Init ended before creating one.
    if (window) window->close();
    ThreadState::current().procedureName = previousProcedureName_;
    return Level::Benign;
}

void WindowManager::Open()
{
    window->open();
    // opened_ gates SaveWindow, so a window that never opened does not overwrite the place saved
    // under its name.
    opened_ = true;
}

void WindowManager::RestoreWindow() { window->keepPlace(procedureName_); }

void WindowManager::SaveWindow()
{
    if (opened_) window->savePlace();
}

// --- events

Level WindowManager::TakeEvent()
{
    // Components see each event in the order they were added. A Notify from one ends dispatch as
    // handled, a Fatal closes the window, and a Benign passes the event on.
    for (WindowComponent* c : components_) {
        Level l = c->TakeEvent(event_);
        if (l == Level::Notify) return Level::Benign;
        if (l == Level::Fatal) return Level::Fatal;
    }
    Level l = Level::Benign;
    // A nonzero field ties the event to a control; field 0 goes to the window handlers.
    if (FIELD()) {
        switch (EVENT()) {
        case EVENT::Accepted: l = TakeAccepted(); break;
        case EVENT::NewSelection: l = TakeNewSelection(); break;
        case EVENT::Selected: l = TakeSelected(); break;
        default: break;
        }
        // The general field handler runs only when the specific one left Benign, so an Accepted
        // that posted a close or was taken stops here.
        if (l == Level::Benign) l = TakeFieldEvent();
    } else {
        l = TakeWindowEvent();
    }
    // Notify only stops dispatch within this window; Run treats it like Benign, so only Fatal ends
    // the loop.
    return l == Level::Notify ? Level::Benign : l;
}

Level WindowManager::TakeAccepted()
{
    const int f = FIELD();
    // A forwarded toolbar number goes to TakeToolbar only when this window has no control of that
    // number; a window's own control of that number is handled as its own.
    if (TOOLBAR::isForwarded(f) && !window->control(f)) return TakeToolbar(f);
    // The first BUTTONS pair whose control matches sets RESPONSE and posts a close, which arrives
    // later as a CloseWindow event. The cancel control also clears NavRequest.
    for (const auto& [control, response] : BUTTONS) {
        if (control != f) continue;
        RESPONSE = response;
        if (control == CANCELCONTROL) NavRequest() = 0;
        PostClose();
        return Level::Notify;
    }
    // OKCONTROL 0 means no OK button. OK posts Completed rather than a close, so TakeCompleted
    // stores the record first.
    if (OKCONTROL && f == OKCONTROL) {
        PostCompleted();
        return Level::Notify;
    }
    return Level::Benign;
}

// These defaults take nothing and return Benign, so dispatch goes on to TakeFieldEvent.
Level WindowManager::TakeToolbar(int) { return Level::Benign; }
Level WindowManager::TakeNewSelection() { return Level::Benign; }
Level WindowManager::TakeSelected() { return Level::Benign; }
Level WindowManager::TakeFieldEvent() { return Level::Benign; }

Level WindowManager::TakeWindowEvent()
{
    switch (EVENT()) {
    // A close posted by PostClose or from outside goes to TakeCloseEvent; the Completed posted for
    // OK goes to TakeCompleted.
    case EVENT::CloseWindow: return TakeCloseEvent();
    case EVENT::Completed: return TakeCompleted();
    default: return Level::Benign;
    }
}

void WindowManager::Update()
{
    // The window's controls are read into the variables first, then each component updates.
    window->updateAll();
    for (WindowComponent* c : components_) c->Update();
}

void WindowManager::Reset(bool force)
{
    window->displayAll();
    for (WindowComponent* c : components_) c->Reset(force);
}

std::uint8_t WindowManager::RunProcedure(int number, std::uint8_t request)
{
    // The request reaches the called procedure through ProcRequest, which its TakeRequest zeroes.
    // The response is read after CallProcedure returns, once that procedure's Run has written
    // ProcResponse.
    ProcRequest() = request;
    CallProcedure(number);
    return ProcResponse();
}

// --- the form

void WindowManager::saveFiles()
{
    // One copy per FILES entry, in the same order; restoreFiles matches them by index.
    savedFiles_.clear();
    for (records::FileManager* f : FILES) {
        std::vector<unsigned char> copy(f->layout().recordSize);
        f->layout().copy(copy.data(), f->buffer());
        savedFiles_.push_back(std::move(copy));
    }
}

void WindowManager::restoreFiles()
{
    // Stops at the shorter list, so a file added after saveFiles is left as it is.
    for (std::size_t i = 0; i < FILES.size() && i < savedFiles_.size(); ++i)
        FILES[i]->layout().copy(FILES[i]->buffer(), savedFiles_[i].data());
}

void WindowManager::takeSaved()
{
    // Without PRIMARY, SAVED keeps whatever it held.
    if (!PRIMARY) return;
    SAVED.resize(PRIMARY->ME.layout().recordSize);
    PRIMARY->ME.layout().copy(SAVED.data(), PRIMARY->ME.buffer());
}

bool WindowManager::RecordChanged() const
{
    // A SAVED of another size, such as the empty one before any takeSaved, counts as unchanged, so
    // a close before priming asks nothing.
    return PRIMARY && SAVED.size() == PRIMARY->ME.layout().recordSize &&
           !PRIMARY->ME.layout().equal(PRIMARY->ME.buffer(), SAVED.data());
}

bool WindowManager::PrimeUpdate()
{
    // The buffers are saved before priming, so a following insert can start from them as they were
    // when the form opened.
    saveFiles();
    // PrimeFields may set Cancelled to end the form. Otherwise RESPONSE becomes Cancelled, so a
    // close before completion reports a cancel.
    if (REQUEST == REQUEST::InsertRecord && INSERTACTION != 0) {
        RESPONSE = RESPONSE::Completed;
        PrimeFields();
        if (RESPONSE == RESPONSE::Cancelled) return false;
        RESPONSE = RESPONSE::Cancelled;
    } else if (REQUEST == REQUEST::DeleteRecord && (DELETEACTION == 2 || DELETEACTION == 4)) {
        Level l = DeletePrimary(DELETEACTION == 2);
        RESPONSE = l == Level::Benign ? RESPONSE::Completed : RESPONSE::Cancelled;
        return false;
    }
    // The snapshot is taken after priming, so RecordChanged compares with the primed record.
    takeSaved();
    return true;
}

Level WindowManager::TakeCompleted()
{
    Update();
    // A window without a primary file simply completes and closes.
    if (!PRIMARY) {
        RESPONSE = RESPONSE::Completed;
        return Level::Fatal;
    }
    if (REQUEST == REQUEST::InsertRecord) return completeInsert();
    if (REQUEST == REQUEST::ChangeRecord) return completeChange();
    // Other requests, such as select or view, complete and close.
    RESPONSE = RESPONSE::Completed;
    return Level::Fatal;
}

Level WindowManager::completeInsert()
{
    // With INSERTACTION 1, OK does nothing and the window stays open.
    if (INSERTACTION == 1) return Level::Notify;
    // A failed insert keeps the window open with the focus on its first field.
    if (PRIMARY->ME.Insert() != Level::Benign) {
        if (Control* c = window->control(FIRSTFIELD)) c->select();
        return Level::Notify;
    }
    // INSERTACTION 4 asks with Yes as the default, and any answer but Yes completes and closes.
    // INSERTACTION 3 goes straight on to the next record.
    if (INSERTACTION == 4) {
        unsigned answer = Message(QStringLiteral("Эта запись была добавлена к файлу. Желаете добавить еще одну?"),
                                  QStringLiteral("Запись добавлена"), MessageIcon::Question, BUTTON_YES | BUTTON_NO,
                                  BUTTON_YES);
        if (answer != BUTTON_YES) {
            RESPONSE = RESPONSE::Completed;
            return Level::Fatal;
        }
        return prepareNextInsert();
    }
    if (INSERTACTION == 3) return prepareNextInsert();
    RESPONSE = RESPONSE::Completed;
    return Level::Fatal;
}

Level WindowManager::prepareNextInsert()
{
    records::FileManager& file = PRIMARY->ME;
    // The position of the record just stored, which a later close or a failed PrimeAutoInc fetches
    // back as the window's answer.
    LASTINSERTEDPOSITION = file.file().position();
    // The start buffers are put back and saved again. Then the primary buffer gets SAVED, the
    // record primed for the insert just made, and PrimeAutoInc primes the next number on it.
    restoreFiles();
    saveFiles();
    file.layout().copy(file.buffer(), SAVED.data());
    if (file.PrimeAutoInc() != Level::Benign) {
        // the window closes; the record stored before is its answer
        RESPONSE = RESPONSE::Completed;
        file.file().fetch(LASTINSERTEDPOSITION);
        return Level::Fatal;
    }
    PrimeFields();
    // Reset to Cancelled for the new record; TakeCloseEvent turns it into Completed while
    // LASTINSERTEDPOSITION is set.
    RESPONSE = RESPONSE::Cancelled;
    takeSaved();
    Reset(true);
    if (Control* c = window->control(FIRSTFIELD)) c->select();
    return Level::Notify;
}

Level WindowManager::completeChange()
{
    // With CHANGEACTION 1, OK does nothing and the window stays open.
    if (CHANGEACTION == 1) return Level::Notify;
    // Nothing is written for an unchanged record. It completes only when no navigation request is
    // pending. CHANGEACTION 2 closes, other values keep the window open.
    if (!RecordChanged()) {
        if (NavRequest() == 0) RESPONSE = RESPONSE::Completed;
        return CHANGEACTION == 2 ? Level::Fatal : Level::Notify;
    }
    for (;;) {
        if (WriteBack() == Level::Benign) {
            RESPONSE = RESPONSE::Completed;
            return CHANGEACTION == 2 ? Level::Fatal : Level::Notify;
        }
        // Only a write-back that met another program's lock may be tried again.
        if (PRIMARY->ME.lastErrorCode() == records::kLocked) {
            // Yes retries the write-back; No closes with Cancelled. Cancel, the default, and any
            // error other than a lock keep the window open on its first field.
            unsigned answer = Message(
                QStringLiteral("Возникла ошибка при изменений записи. Желаете попробовать записать еще раз?"),
                QStringLiteral("Ошибка перезаписи"), MessageIcon::Question, BUTTON_YES | BUTTON_NO | BUTTON_CANCEL,
                BUTTON_CANCEL);
            if (answer == BUTTON_YES) continue;
            if (answer == BUTTON_NO) {
                RESPONSE = RESPONSE::Cancelled;
                return Level::Fatal;
            }
        }
        if (Control* c = window->control(FIRSTFIELD)) c->select();
        return Level::Notify;
    }
}

Level WindowManager::TakeCloseEvent()
{
    if (PRIMARY) {
        // The check runs only for an insert or change that has not completed and has bit 1 of
        // CANCELACTION set. Bit 2 decides whether a changed record asks: 3 asks, 1 updates but
        // never asks.
        if (RESPONSE != RESPONSE::Completed &&
            (REQUEST == REQUEST::InsertRecord || REQUEST == REQUEST::ChangeRecord) && (CANCELACTION & 1)) {
            Update();
            if (RecordChanged() && (CANCELACTION & 2)) {
                unsigned answer = Message(QStringLiteral("Вы хотите записать изменения для этой записи?"),
                                          QStringLiteral("Сохранение записи"), MessageIcon::Question,
                                          BUTTON_YES | BUTTON_NO | BUTTON_CANCEL, BUTTON_CANCEL);
                // Yes stores through the same path as OK, and its level becomes the close's
                // result, so a failed store keeps the window open. No falls through and the close
                // goes on.
                if (answer == BUTTON_YES) return TakeCompleted();
                if (answer == BUTTON_CANCEL) {
                    if (Control* c = window->control(FIRSTFIELD)) c->select();
                    return Level::Notify;
                }
            }
        }
        // An insert that ends cancelled gives back the primed record; when that fails, the window
        // stays open.
        if (ORIGINALREQUEST == REQUEST::InsertRecord && RESPONSE == RESPONSE::Cancelled &&
            PRIMARY->ME.CancelPrimed() != Level::Benign)
            return Level::Notify;
        // A nonzero position means a record of this window was stored, so the close answers
        // Completed with that record fetched back.
        if (LASTINSERTEDPOSITION) {
            // an earlier record of this window was stored
            RESPONSE = RESPONSE::Completed;
            PRIMARY->ME.file().fetch(LASTINSERTEDPOSITION);
        }
    }
    // Every other path ends the event loop.
    return Level::Fatal;
}

}  // namespace ui
