// The ERP server with one fault set up on purpose, for the tests that run
// against the demo ERP: while a FaultyErp lives, the gateway's framework
// object and every new text holder pass each call to the server's own
// objects, except the one call that is to fail:
//
//     releasetest::FaultyErp erp;
//     erp.Arm(12, Fault::FailedCall);             // the next object calendar check fails
//     erp.Arm(72, Fault::UnreadableText, 116);    // the order read after the release
//     erp.ArmHolder(10);                          // the first text holder after call 10
//     ...
//     QVERIFY(erp.Met());
//
// It also notes the company the server was in at every call it passes on,
// and can play another board window that sets the server to its own
// company (SwitchCompany).
//
// A failed call, a thrown exception, a garbled answer (a text where the
// gateway asks for a number) and a refusal (an answer of 0) never reach the
// server: it does nothing. An
// unreadable text reaches it, and then the text of every text holder that
// the call was given cannot be read. The destructor puts the server's
// objects back.
#pragma once

#include "erp/erpclsid.h"
#include "erp/erpconnection.h"
#include "platform/com/com.h"
#include "platform/erpserver/classes.h"
#include "platform/erpserver/holders.h"

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace releasetest {

enum class Fault { FailedCall, Thrown, Garbled, Refused, UnreadableText };

class FaultyErp {
public:
    FaultyErp() : m_state(std::make_shared<State>())
    {
        m_real = g_erpFramework;
        g_erpFramework = com::Ptr<com::IDispatch>(new Framework(m_state, m_real));
        std::weak_ptr<State> weak = m_state;
        com::RegisterClass(dorvane::erpclass::TextHolder, [weak]() -> com::Ptr<com::IUnknown> {
            const std::shared_ptr<State> state = weak.lock();
            if (state && state->holderArmed && state->holderTriggered) {
                state->holderArmed = false;
                state->met = true;
                return nullptr;  // the holder cannot be made
            }
            return com::Ptr<com::IUnknown>(new TextHolder(com::MakeObject<erpserver::CErpTextHolder>()));
        });
    }
    ~FaultyErp()
    {
        g_erpFramework = m_real;
        erpserver::RegisterClasses();
    }
    FaultyErp(const FaultyErp&) = delete;
    FaultyErp& operator=(const FaultyErp&) = delete;

    // The first call of `method` (after the next call of `after`, when given)
    // meets the fault; replaces what was armed before.
    void Arm(com::DISPID method, Fault fault, com::DISPID after = 0)
    {
        Disarm();
        m_state->armed = true;
        m_state->method = method;
        m_state->fault = fault;
        m_state->after = after;
        m_state->triggered = after == 0;
    }
    // The first text holder made after the next call of `after` (from now
    // on when 0) cannot be made.
    void ArmHolder(com::DISPID after)
    {
        Disarm();
        m_state->holderArmed = true;
        m_state->after = after;
        m_state->holderTriggered = after == 0;
    }
    // The armed fault took place.
    bool Met() const { return m_state->met; }

    // Sets the server to `company`, as a call of another board window
    // leaves it.
    void SwitchCompany(int company)
    {
        com::Variant ignored;
        m_real->Invoke(kSetCompany, {com::Variant::I4(company)}, com::VT_I4, &ignored);
        m_state->company = company;
    }
    // The calls passed on since the last ClearCalls, with the company the
    // server was in for each (-1 before any company call); the company
    // calls themselves are left out.
    struct Call {
        com::DISPID method;
        int company;
    };
    const std::vector<Call>& Calls() const { return m_state->calls; }
    void ClearCalls() { m_state->calls.clear(); }

private:
    static constexpr com::DISPID kSetCompany = 120;

    struct State {
        bool armed = false;
        com::DISPID method = 0;
        Fault fault = Fault::FailedCall;
        com::DISPID after = 0;
        bool triggered = false;
        bool holderArmed = false;
        bool holderTriggered = false;
        bool met = false;
        int company = -1;
        std::vector<Call> calls;
    };

    // Forgets what was armed; the calls and the company stay.
    void Disarm()
    {
        State fresh;
        fresh.company = m_state->company;
        fresh.calls = std::move(m_state->calls);
        *m_state = std::move(fresh);
    }

    // Passes every call on; a holder whose text was spoilt answers no text.
    class TextHolder : public com::DispatchObject {
    public:
        explicit TextHolder(com::Ptr<com::IDispatch> inner) : m_inner(std::move(inner)) {}
        com::HRESULT Invoke(com::DISPID id, const com::Args& args, com::VARTYPE type, com::Variant* result) override
        {
            if (m_spoilt && id == erpserver::kHolderGet)
                return com::E_FAIL;
            return m_inner->Invoke(id, args, type, result);
        }
        bool m_spoilt = false;

    private:
        com::Ptr<com::IDispatch> m_inner;
    };

    class Framework : public com::DispatchObject {
    public:
        Framework(std::shared_ptr<State> state, com::Ptr<com::IDispatch> inner)
            : m_state(std::move(state)), m_inner(std::move(inner))
        {
        }
        com::HRESULT Invoke(com::DISPID id, const com::Args& args, com::VARTYPE type, com::Variant* result) override
        {
            State& s = *m_state;
            if (id == kSetCompany) {
                if (!args.empty() && args.front().type() == com::VT_I4)
                    s.company = args.front().i4();
                return m_inner->Invoke(id, args, type, result);
            }
            s.calls.push_back({id, s.company});
            if (s.armed && s.triggered && id == s.method) {
                s.armed = false;
                s.met = true;
                switch (s.fault) {
                case Fault::FailedCall: return com::E_FAIL;
                case Fault::Thrown: throw std::runtime_error("the connection to the ERP broke off");
                case Fault::Garbled:
                    if (result != nullptr)
                        *result = com::Variant::BStr("\x01?garbled?\x02");
                    return com::S_OK;
                case Fault::Refused:
                    if (result != nullptr)
                        *result = com::Variant::I4(0);
                    return com::S_OK;
                case Fault::UnreadableText: {
                    const com::HRESULT hr = m_inner->Invoke(id, args, type, result);
                    for (const com::Variant& arg : args) {
                        if (arg.type() == com::VT_DISPATCH) {
                            if (auto* holder = dynamic_cast<TextHolder*>(arg.dispatch().get()))
                                holder->m_spoilt = true;
                        }
                    }
                    return hr;
                }
                }
            }
            const com::HRESULT hr = m_inner->Invoke(id, args, type, result);
            if (s.after != 0 && id == s.after) {
                s.triggered = true;
                s.holderTriggered = true;
            }
            return hr;
        }

    private:
        std::shared_ptr<State> m_state;
        com::Ptr<com::IDispatch> m_inner;
    };

    std::shared_ptr<State> m_state;
    com::Ptr<com::IDispatch> m_real;
};

}  // namespace releasetest
