// A dialog's message table: (message, notification code, control ids) to a
// member handler. Each dialog class declares one table, ended by
// EndOfMessages, and the dialog base hands it its messages.
#pragma once

#include <windows.h>

template <class T>
struct MessageEntry {
    enum Kind { End, Command, Notify, Message };
    Kind kind;
    UINT message;  // the message of a Message entry
    UINT code;     // notification code of a Command or Notify entry
    UINT firstId;
    UINT lastId;
    void (T::*command)();
    void (T::*notify)(NMHDR*, LRESULT*);
    LRESULT (T::*handler)(WPARAM, LPARAM);
};

// A button click or menu command (code 0) or another WM_COMMAND notification.
template <class T>
MessageEntry<T> OnCommand(UINT id, void (T::*handler)(), UINT code = 0) {
    return {MessageEntry<T>::Command, WM_COMMAND, code, id, id, handler, nullptr, nullptr};
}

template <class T>
MessageEntry<T> OnCommandRange(UINT firstId, UINT lastId, void (T::*handler)(), UINT code = 0) {
    return {MessageEntry<T>::Command, WM_COMMAND, code, firstId, lastId, handler, nullptr, nullptr};
}

template <class T>
MessageEntry<T> OnNotify(UINT code, UINT id, void (T::*handler)(NMHDR*, LRESULT*)) {
    return {MessageEntry<T>::Notify, WM_NOTIFY, code, id, id, nullptr, handler, nullptr};
}

// Any message; the handler's value is the message's result.
template <class T>
MessageEntry<T> OnMessage(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM)) {
    return {MessageEntry<T>::Message, message, 0, 0, 0, nullptr, nullptr, handler};
}

template <class T>
MessageEntry<T> EndOfMessages() {
    return {MessageEntry<T>::End, 0, 0, 0, 0, nullptr, nullptr, nullptr};
}

template <class T>
bool Dispatch(T* self, const MessageEntry<T>* table, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    for (; table->kind != MessageEntry<T>::End; ++table) {
        const MessageEntry<T>& e = *table;
        switch (e.kind) {
        case MessageEntry<T>::End:
            break;
        case MessageEntry<T>::Command:
            if (message == WM_COMMAND && HIWORD(wParam) == e.code && LOWORD(wParam) >= e.firstId &&
                LOWORD(wParam) <= e.lastId) {
                (self->*e.command)();
                result = 0;
                return true;
            }
            break;
        case MessageEntry<T>::Notify: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (message == WM_NOTIFY && header->code == e.code && header->idFrom >= e.firstId &&
                header->idFrom <= e.lastId) {
                result = 0;
                (self->*e.notify)(reinterpret_cast<NMHDR*>(lParam), &result);
                return true;
            }
            break;
        }
        case MessageEntry<T>::Message:
            if (message == e.message) {
                result = (self->*e.handler)(wParam, lParam);
                return true;
            }
            break;
        }
    }
    return false;
}
