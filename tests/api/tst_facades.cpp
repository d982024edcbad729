// The API facades against the sandbox: every call's path, method and
// parameters, the value it hands back, the failure kinds, the guards, the
// user-state check, the avatar upload, the two-step downloads and storing a
// login answer.
#include "api/NoticeService.h"
#include "api/P2PAccountService.h"
#include "api/P2PFundsService.h"
#include "api/P2PProductService.h"
#include "api/UserService.h"
#include "api/requests/AutoTenderSettingParamsRequestModel.h"
#include "core/NvAppLogger.h"
#include "core/NvAppService.h"
#include "core/NvAppUserProfile.h"
#include "core/NvJsonMapper.h"
#include "platform/AppHome.h"
#include "platform/Hud.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "support/SandboxFixture.h"
#include "support/TestAppHome.h"
#include "support/TestMain.h"

#include "SandboxState.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>

namespace {

// What a row's call reports: the error code, then "|" and a summary of the
// value handed back ("nil" for none).
using Done = std::function<void(const QString &outcome)>;
using Runner = std::function<void(Done done)>;

// Turns a call's model completion into a row outcome: the error code, "|", then the describe text
// for a model or "nil" without one. A success mapped to a model whose userId is 10086 gives
// "1|10086"; a refused login with no model gives "1002|nil".
template <class Model>
Facade::ModelCompletion<Model> model(Done done, std::function<QString(const Model &)> describe)
{
    // done and describe are captured by value because the facade may run the completion after
    // model() has returned and its arguments are gone.
    return [done, describe](const std::optional<Model> &m, const NvAppError &e) {
        // The code comes first even on success, so every outcome compared in the tables starts
        // with the error code the facade reported.
        done(QString::number(e.errCode()) + QLatin1Char('|') + (m ? describe(*m) : QStringLiteral("nil")));
    };
}

// Builds the outcome for the paged list calls: "current/count n=items", then a space and the first
// item's description when describeFirst is set and the page holds items.
template <class Item>
Facade::PagedCompletion<Item> paged(Done done, std::function<QString(const Item &)> describeFirst = {})
{
    // A missing page reads "nil", which is how a transport or conversion failure differs from an
    // empty page ("0/0 n=0").
    return [done, describeFirst](const std::optional<NvPagedData<Item>> &page, const NvAppError &e) {
        QString text = QStringLiteral("nil");
        if (page) {
            // Page 2 of 3 with ten items gives "2/3 n=10"; a page whose count is 0 still prints
            // its numbers, as in "1/0 n=0".
            text = QStringLiteral("%1/%2 n=%3").arg(page->currentPage).arg(page->pageCount).arg(page->dataArray.size());
            // An empty dataArray skips the description, so an empty list never calls describeFirst
            // on a front() that does not exist.
            if (describeFirst && !page->dataArray.empty())
                text += QLatin1Char(' ') + describeFirst(page->dataArray.front());
        }
        done(QString::number(e.errCode()) + QLatin1Char('|') + text);
    };
}

// Summarises a completion that hands back the raw resData object; describe picks the one field a
// row checks, for example the new tender id.
Facade::PayloadCompletion payload(Done done, std::function<QString(const QJsonObject &)> describe)
{
    return [done, describe](const std::optional<QJsonObject> &data, const NvAppError &e) {
        done(QString::number(e.errCode()) + QLatin1Char('|') + (data ? describe(*data) : QStringLiteral("nil")));
    };
}

// A payload with no describe reports only that data arrived, so a success reads "1|data" and a
// failure "code|nil".
Facade::PayloadCompletion payload(Done done)
{
    return payload(done, [](const QJsonObject &) { return QStringLiteral("data"); });
}

// Only the code is reported, with no "|" part: "1" on success, or the server's code such as "1005"
// or "1006".
Facade::ErrorCompletion errorOnly(Done done)
{
    return [done](const NvAppError &e) { done(QString::number(e.errCode())); };
}

// Used for list models that carry pageNumber, pageCount and list fields instead of NvPagedData;
// the text has the same "page/count n=items" shape as paged() but names no item.
template <class ListModel>
Facade::ModelCompletion<ListModel> list(Done done)
{
    // Delegates to model(), so a failure still gives "code|nil".
    return model<ListModel>(done, [](const ListModel &m) {
        return QStringLiteral("%1/%2 n=%3").arg(m.pageNumber).arg(m.pageCount).arg(m.list.size());
    });
}

// Base64 of the UTF-8 bytes, as a QString. The rows use it to predict the encoded password and
// card parameters the facades send.
QString b64(const QString &text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

// Keys added to every signed request. ownParameters() removes them, so each row compares only the
// parameters its own call adds.
const QStringList kCommonKeys = {QStringLiteral("appkey"), QStringLiteral("ts"), QStringLiteral("oauthToken"),
                                 QStringLiteral("userId"), QStringLiteral("versionNumber"),
                                 QStringLiteral("mobileType"), QStringLiteral("signa")};

} // namespace

// Registered so QTest data columns can hold Runner and SandboxReply values and QFETCH can read
// them back.
Q_DECLARE_METATYPE(Runner)
Q_DECLARE_METATYPE(SandboxReply)

class TestFacades : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxFixture> m_sandbox;
    // A fresh application home is created in init() and dropped in cleanup(), so files written by
    // one test, such as plists or the profile file, do not reach the next.
    std::unique_ptr<TestAppHome> m_home;
    // Filled by captureWarnings() only while that handler is installed; init() clears it.
    QStringList m_warnings;
    // The seeded data, put back before each test: calls change it.
    QMap<QString, SandboxUser> m_seedUsers;
    // Snapshots taken once in initTestCase(); init() copies them back under the state lock, so
    // purchases, bank cards or password changes from one row do not change the next row's numbers.
    SandboxMarket m_seedMarket;
    QMap<QString, SandboxAccount> m_seedAccounts;

    // Static accessors and the plain-function message handler cannot reach members without it.
    // initTestCase() sets it and cleanupTestCase() clears it, and captureWarnings() checks it for
    // null.
    static TestFacades *s_self;
    // Every helper below assumes s_self and the fixture are live, so they may only be used between
    // initTestCase() and cleanupTestCase().
    static SandboxServer &sandbox() { return s_self->m_sandbox->server(); }
    static SandboxState &state() { return sandbox().state(); }
    static QString demo() { return state().demoUserId; }
    // Reads the demo user's password from the live sandbox state, not from the seed copy, so it
    // matches what the server checks at the moment of the call.
    static QString demoPassword() { return state().users.value(demo()).password; }
    static QString payPassword() { return state().account(demo()).payPassword; }
    // Reads the uuid of the index-th product in the market's product array; at() on an index past
    // the end is not checked here.
    static QString productUuid(int index) { return state().market.products.at(index).toObject().value("uuid").toString(); }
    static QString claimUuid(int index) { return state().market.claims.at(index).toObject().value("uuid").toString(); }
    // The server records the code it sent under a key such as the demo user id plus "/resetPaypwd"
    // or "register/" plus a phone. The lock guards against the server thread writing while the
    // test reads.
    static QString smsCode(const QString &key) { auto guard = state().lock(); return state().smsCodes.value(key); }

    // Has the sandbox issue real tokens for the demo user and puts them into the shared profile,
    // so signed calls go out as that user. init() runs it after resetting the profile.
    void logOn()
    {
        const SandboxTokens tokens = state().issueTokens(demo());
        auto &profile = NvAppUserProfile::sharedInstance();
        profile.setOauthToken(tokens.oauthToken);
        profile.setRefresh_token(tokens.refreshToken);
        profile.setUserId(tokens.userId);
    }

    // Runs the call and waits for its one completion; the outcome text.
    QString run(const Runner &runner)
    {
        // Counts completions. A facade that calls back twice yields "2 completions" rather than
        // its text, which fails the row's comparison.
        int calls = 0;
        QString outcome;
        // The Done lambda captures by reference; that is valid only because run() does not return
        // before the wait below.
        runner([&](const QString &text) {
            ++calls;
            outcome = text;
        });
        // qWaitFor keeps the event loop turning for up to 10 s; a call that never completes
        // returns the fixed text "no completion".
        if (!QTest::qWaitFor([&] { return calls > 0; }, 10000))
            return QStringLiteral("no completion");
        // One more pass over pending events after the first completion lets a second, queued
        // completion arrive before calls is checked.
        QCoreApplication::processEvents();
        return calls == 1 ? outcome : QStringLiteral("%1 completions").arg(calls);
    }

    // Works on a copy of the recorded parameters; keys not in the request are simply not there to
    // remove.
    static QMap<QString, QString> ownParameters(const SandboxRequest &request)
    {
        QMap<QString, QString> own = request.params;
        for (const QString &key : kCommonKeys)
            own.remove(key);
        return own;
    }

    // Keeps only QtWarningMsg messages and does not forward them, so while installed other message
    // types are dropped and warnings land only in m_warnings.
    static void captureWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (s_self && type == QtWarningMsg)
            s_self->m_warnings << message;
    }

private Q_SLOTS:
    // Runs once before all tests: starts the sandbox, fixes its clock, and snapshots the seeded
    // data that init() restores.
    void initTestCase()
    {
        s_self = this;
        // If the server did not start, the QVERIFY below ends initTestCase, and QtTest then runs
        // none of the tests.
        m_sandbox = std::make_unique<SandboxFixture>();
        QVERIFY(m_sandbox->isRunning());
        // 15 days into the running period of the loan the claims share: the interest accrued is fixed.
        const qint64 now = m_sandbox->daysIntoRunningPeriod(QStringLiteral("88001"), 15);
        // The lambda hands back the same captured instant on every call, so interest, remaining
        // days and other time-based amounts do not change while the tests run.
        state().setClock([now] { return now; });
        // The snapshot is taken under the state lock so the server thread cannot change users,
        // market or accounts midway through the copy.
        auto guard = state().lock();
        m_seedUsers = state().users;
        m_seedMarket = state().market;
        m_seedAccounts = state().accounts;
    }

    void cleanupTestCase()
    {
        // The fixture is released before s_self is cleared; the static accessors must not be used
        // after this.
        m_sandbox.reset();
        s_self = nullptr;
    }

    void init()
    {
        // A new home per test, created before the shared singletons are reset, so their files are
        // read from and written to this test's folders.
        m_home = std::make_unique<TestAppHome>();
        // Logger, profile, HUD and notification log are reset, so Hud::history() and postedLog()
        // hold only what the current test causes.
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        Hud::reset();
        NotificationCenter::defaultCenter().reset();
        auto &service = NvAppService::sharedInstance();
        // The service is reset and then reconfigured from settings, which points it at the sandbox
        // again before the image server is set.
        service.resetForTests();
        service.configureFromSettings();
        QString imageServer = sandbox().baseUrl();
        // chop(1) removes the last character of the base URL before it becomes the image server;
        // the avatar row expects the image URL to end in "/images/avatar/10086.jpg".
        imageServer.chop(1);
        service.setImageServer(imageServer);
        // Drops any overridden replies left by the previous test, so every path answers from the
        // sandbox state again.
        sandbox().clearOverrides();
        {
            // Restores the three seeded collections under the lock, undoing changes made by the
            // last test's calls.
            auto guard = state().lock();
            state().users = m_seedUsers;
            state().market = m_seedMarket;
            state().accounts = m_seedAccounts;
        }
        // Logging on comes after the profile reset, so every test starts signed in with fresh
        // tokens; tests that need other profile values set them afterwards.
        logOn();
        // Clears the recorded requests only once the setup is done, so requestsTo() and requests()
        // see only the current test's traffic.
        sandbox().clearRequests();
        m_warnings.clear();
    }

    void cleanup()
    {
        // The profile and logger are reset before the home goes away, so neither is left holding
        // paths into a deleted folder.
        NvAppLogger::resetSharedInstance();
        NvAppUserProfile::resetSharedInstance();
        m_home.reset();
    }

    // --- The facade table ---------------------------------------------------------

    void facadeTable_data()
    {
        QTest::addColumn<Runner>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("sent"); // own parameters, exactly; "*" = any non-empty value
        QTest::addColumn<QString>("outcome");

        // The password, pay password and uuids are read from the sandbox while the table is built
        // and captured by value in the rows.
        const QString get = QStringLiteral("GET"), post = QStringLiteral("POST");
        const QString pw = demoPassword(), payPw = payPassword();
        const QString p0 = productUuid(0), c0 = claimUuid(0), c1 = claimUuid(1);
        // Adds a row; method defaults to POST, and only the GET rows pass get.
        auto row = [&](const char *name, Runner call, const QString &path, const QVariantMap &sent, const QString &outcome,
                       const QString &method = QStringLiteral("POST")) {
            QTest::newRow(name) << call << method << path << sent << outcome;
        };

        // UserService: tokens, account, security.
        row("refreshToken", [](Done d) {
            // The refresh call sends the refresh token logOn() stored; the outcome joins the
            // returned userId and username with a space.
            UserService::refreshTokenResultCallBack(model<DoLoginModel>(d, [](const DoLoginModel &m) { return m.userId + ' ' + m.username; }));
        }, "/app/user/refreshToken.html", {{"refresh_token", "*"}}, "1|10086 quorveldemo");
        row("ackstart", [](Done d) { UserService::ackstartWithAdid("ADID-0001", payload(d)); },
            "/app/user/appStart.html", {{"ackToken", "ADID-0001"}}, "1|data");
        row("userInfo", [](Done d) {
            UserService::getUserInfoCallBack(model<AccountModel>(d, [](const AccountModel &m) {
                // useMoney is printed with two decimals, so the seeded balance reads 20386.05.
                return QStringLiteral("%1 cards=%2").arg(m.useMoney, 0, 'f', 2).arg(m.bankCardCount);
            }));
        }, "/app/account/basic.html", {}, "1|20386.05 cards=1");
        row("securityInfo", [](Done d) {
            UserService::getUserSecurityInfoBack(model<SecurityInfoModel>(d, [](const SecurityInfoModel &m) {
                return QStringLiteral("realname=%1 banks=%2 payPwd=%3").arg(m.realnameStatus).arg(m.bankNum).arg(m.hasSetPayPwd);
            }));
        }, "/app/account/securityInfo.html", {}, "1|realname=1 banks=1 payPwd=1");
        row("userType", [](Done d) {
            // This completion also receives a userState number; the row prints "model" or "nil"
            // and then that number.
            UserService::getUserTypeWithRequest([d](const std::optional<SecurityInfoModel> &m, qint64 userState, const NvAppError &e) {
                d(QStringLiteral("%1|%2 %3").arg(e.errCode()).arg(m ? "model" : "nil").arg(userState));
            });
        }, "/app/account/securityInfo.html", {}, "1|model 1");
        // The demo user is already real-named in the seed, so the server answers 1005 and no
        // resData is handed back.
        row("realnameIdentify (already done)", [](Done d) {
            UserService::realnameIdentifyWithRealName("李娜", "310101198808085125", "ADID-0001", payload(d));
        }, "/app/account/realnameIdentify.html",
            {{"realname", "李娜"}, {"card_id", "310101198808085125"}, {"ackToken", "ADID-0001"}}, "1005|nil");
        // The static variant Base64-encodes both passwords and sends them as old_pwd and new_pwd.
        row("resetOldPassword (Base64)", [pw](Done d) { UserService::resetOldPassword(pw, "Newpass2024", errorOnly(d)); },
            "/app/account/modifyPwd.html", {{"old_pwd", b64(pw)}, {"new_pwd", b64("Newpass2024")}}, "1");
        // The instance variant sends the passwords in plain text under the keys oldPassword and
        // newPassword.
        row("resetOldPassword (instance, plain)", [pw](Done d) {
            UserService().resetOldPasswordPlain(pw, "Newpass2024", errorOnly(d));
        }, "/app/account/modifyPwd.html", {{"oldPassword", pw}, {"newPassword", "Newpass2024"}}, "1");
        row("resetOldPayPassword", [payPw](Done d) { UserService::resetOldPayPassword(payPw, "654321", errorOnly(d)); },
            "/app/account/modifyPaypwd.html", {{"old_pwd", b64(payPw)}, {"new_pwd", b64("654321")}}, "1");
        row("sendBindEmailCode", [](Done d) { UserService::sendBindEmailCodeWithEmail("zw@example.com", errorOnly(d)); },
            "/app/account/getBindEmailCode.html", {{"email", "zw@example.com"}}, "1");
        // Two steps: the first call makes the server store a code, then the completion reads it
        // back and binds. The first call's error is ignored, and the checks look only at the last
        // request to bindEmail.html.
        row("bindEmail", [](Done d) {
            UserService::sendBindEmailCodeWithEmail("zw@example.com", [d](const NvAppError &) {
                UserService::bindEmailWithCode(smsCode(demo() + "/bindEmail/zw@example.com"), "zw@example.com", errorOnly(d));
            });
        }, "/app/account/bindEmail.html", {{"code", "*"}, {"email", "zw@example.com"}}, "1");
        row("getModifyEmailCode", [](Done d) { UserService::getModifyEmailCodeWithEmail("new@example.com", errorOnly(d)); },
            "/app/account/getModifyEmailCode.html", {{"email", "new@example.com"}}, "1");
        // "000000" is not the code the server stored, so it answers 1006.
        row("checkModifyEmailCode (wrong)", [](Done d) {
            UserService::checkModifyEmailCodeWithCode("000000", "new@example.com", errorOnly(d));
        }, "/app/account/checkModifyEmailCode.html", {{"code", "000000"}, {"email", "new@example.com"}}, "1006");

        // UserService: bank cards and avatar.
        row("bankList", [](Done d) {
            UserService::getUserBankList(model<MyBankCardListModel>(d, [](const MyBankCardListModel &m) {
                // Reads the first card's hiddenCardNumber; the row expects the seeded account to
                // hold one card.
                return QStringLiteral("n=%1 %2").arg(m.bankCardlist.size()).arg(m.bankCardlist.at(0)["hiddenCardNumber"].toString());
            }));
        }, "/app/account/banklist.html", {}, "1|n=1 6222 **** **** 0123");
        row("initToAddBank", [](Done d) {
            UserService::initToAddBank(model<ToAddBankCardList>(d, [](const ToAddBankCardList &m) {
                // Only whether a session id came back is printed, as 1 or 0, because its value
                // changes on every call.
                return QStringLiteral("banks=%1 session=%2").arg(m.availableBankList.size()).arg(!m.sessionId.isEmpty());
            }));
        }, "/app/account/toAddBank.html", {}, "1|banks=6 session=1");
        row("addBank (absent province sent empty)", [](Done d) {
            // The session id of the toAddBank answer feeds addBank. m is used without a check, so
            // this row relies on toAddBank succeeding.
            UserService::initToAddBank([d](const std::optional<ToAddBankCardList> &m, const NvAppError &) {
                // province is std::nullopt, and the row expects it sent as an empty value; the
                // server then reports two cards.
                UserService::addBankWithBankId("4", std::nullopt, "北京市", "朝阳区", "建国门支行", "6217000010001234567",
                                               m->sessionId, payload(d, [](const QJsonObject &o) {
                                                   return QStringLiteral("bankNum=%1").arg(o["bankNum"].toInt());
                                               }));
            });
        }, "/app/account/addBank.html",
            {{"bankId", "4"}, {"province", ""}, {"city", "北京市"}, {"area", "朝阳区"}, {"branch", "建国门支行"},
             {"bank_no", "6217000010001234567"}, {"session_id", "*"}}, "1|bankNum=2");
        row("addBank (absent session id left out)", [](Done d) {
            // Expects the absent session id to be left out, while the absent bank number goes out
            // as an empty bank_no; the server refuses with 1001.
            UserService::addBankWithBankId("4", "北京市", "北京市", "朝阳区", "建国门支行", std::nullopt, std::nullopt, payload(d));
        }, "/app/account/addBank.html",
            {{"bankId", "4"}, {"province", "北京市"}, {"city", "北京市"}, {"area", "朝阳区"}, {"branch", "建国门支行"},
             {"bank_no", ""}}, "1001|nil");
        row("disableBank", [](Done d) { UserService::disableBankWithBankNo("6222021234567890123", errorOnly(d)); },
            "/app/account/disableBank.html", {{"bankNo", "6222021234567890123"}}, "1");
        row("uploadAvatarFilePath", [](Done d) {
            const QString file = AppHome::documentPath("selfPhoto.jpg");
            // Writes a small file into the documents folder first, since the upload reads the
            // avatar from a path on disk.
            AppHome::writeFileAtomically(file, QByteArray("\xff\xd8\xff\xe0") + QByteArray("jpeg data"));
            // The completion gets the raw answer object with no error value. res_code is read as
            // text, and the "1" after the bar reports that imgUrl ends with the demo user's avatar
            // path.
            UserService::uploadAvatarFilePath(file, [d](const std::optional<QJsonObject> &answer) {
                d(answer ? answer->value("res_code").toString() + '|' +
                              QString::number(answer->value("res_data")["imgUrl"].toString().endsWith("/images/avatar/10086.jpg"))
                         : QStringLiteral("nil"));
            });
        }, "/upload/appAvatar.html", {{"nid", "avatar"}}, "9999|1");
        row("uploadAvatarImageUrl", [](Done d) {
            // The outcome is the avatarUrl the server echoes back, which the row expects to equal
            // the URL sent.
            UserService::uploadAvatarImageUrl("https://img.quorvel.com/a.jpg", payload(d, [](const QJsonObject &o) {
                return o["avatarUrl"].toString();
            }));
        }, "/app/account/uploadAvatar.html", {{"imgUrl", "https://img.quorvel.com/a.jpg"}}, "1|https://img.quorvel.com/a.jpg");

        // UserService: records, seller side, coupons, messages, auto-tender.
        row("investRecords", [](Done d) { UserService::createUserTenderLogListWithPageNumber(1, list<CapitalRecordListModel>(d)); },
            "/app/account/investRecordList.html", {{"page", "1"}}, "1|1/1 n=3");
        // The second page of two holds the last two money records.
        row("moneyRecords page 2", [](Done d) { UserService::logListWithPageNumber(2, list<MoneyRecordListModel>(d)); },
            "/app/account/logList.html", {{"page", "2"}}, "1|2/2 n=2");
        row("investDetail", [](Done d) {
            // Twelve collections are expected for the seeded investment 88001.
            UserService::getUserTenderLogDetailWithID("88001", model<InvestRecordDetailModel>(d, [](const InvestRecordDetailModel &m) {
                return QStringLiteral("%1 collections=%2").arg(m.name).arg(m.collections.size());
            }));
        }, "/app/account/investRecordDetail.html", {{"id", "88001"}}, "1|安鑫计划QV2405005 collections=12");
        row("boughtDetail", [](Done d) {
            UserService::getUserBondLogDetailWithID("99001", model<BondBoughtItemDetailModel>(d, [](const BondBoughtItemDetailModel &m) {
                return QString::number(m.bondMoney);
            }));
        }, "/app/bond/boughDetail.html", {{"tender_id", "99001"}}, "1|5000");
        row("boughtList", [](Done d) { UserService::createUserBoughtBondLogListPageNumber(1, list<BoughtBondListModel>(d)); },
            "/app/bond/boughtBondList.html", {{"page", "1"}}, "1|1/1 n=1");
        row("saleable (paged)", [](Done d) {
            // NvPagedData result: two saleable claims, the first with kfid kf88002.
            UserService::createSaleableBondListWithPageNumber(1, paged<SaleableBondModel>(d, [](const SaleableBondModel &m) {
                return m.kfid;
            }));
        }, "/app/bond/saleableBondList.html", {{"page", "1"}}, "1|1/1 n=2 kf88002");
        row("selling", [](Done d) { UserService::createSellingBondListWithPageNumber(1, list<SellingBondListModel>(d)); },
            "/app/bond/sellingBondList.html", {{"page", "1"}}, "1|1/1 n=1");
        // No claims are sold in the seed, so the server reports page 1 of 0 with no items.
        row("sold", [](Done d) { UserService::createSoldBondListWithPageNumber(1, list<SoldBondListModel>(d)); },
            "/app/bond/soldBondList.html", {{"page", "1"}}, "1|1/0 n=0");
        row("addBond (no session id)", [](Done d) {
            // The static addBond form carries no session_id, and the server refuses with 1001.
            UserService::addBondWithBondApr("1.0", "转让", "1000", "1", "kf88001", "88001", errorOnly(d));
        }, "/app/bond/doAddBond.html",
            {{"bond_apr", "1.0"}, {"bond_name", "转让"}, {"bond_money", "1000"}, {"type", "1"}, {"kfid", "kf88001"},
             {"borrow_tender_id", "88001"}}, "1001");
        row("detailInterest", [](Done d) {
            UserService::detailInterestWithMoney("1000", "5001", model<BondDetailInterestModel>(d, [](const BondDetailInterestModel &m) {
                return QString::number(m.interest, 'f', 2);
            }));
        // The whole claim, 20,000 of a loan at 11.5 % paying monthly
        // interest: ten periods of 191.67 less the 95.83 accrued over the 15
        // days already passed, 1,820.87; 1,000 of it earns 91.0435.
        }, "/app/bond/detailInterest.html", {{"money", "1000"}, {"id", "5001"}}, "1|91.04");
        // The coupon lists also send page_size, fixed at 10 by the facade, alongside the page
        // number.
        row("redEnvelopes", [](Done d) { UserService::getRedEnvelopeListPageNumber(1, list<CouponsListModel>(d)); },
            "/app/invest/redEnvelopeList.html", {{"page", "1"}, {"page_size", "10"}}, "1|1/1 n=6");
        row("upRates", [](Done d) { UserService::getUpRatesListPageNumber(1, list<UpRateListModel>(d)); },
            "/app/invest/upRateList.html", {{"page", "1"}, {"page_size", "10"}}, "1|1/1 n=4");
        row("experiences", [](Done d) { UserService::getExperiencesListPageNumber(1, list<ExperienceMoneyListModel>(d)); },
            "/app/invest/experienceList.html", {{"page", "1"}, {"page_size", "10"}}, "1|1/1 n=3");
        // status 0 is sent as given; the plan spans four pages of ten.
        row("repayPlan", [](Done d) { UserService::getInvestRepayPlanWithPageNumber(1, 0, list<PaymentRecordListModel>(d)); },
            "/app/account/investRepayPlan.html", {{"page", "1"}, {"status", "0"}}, "1|1/4 n=10");
        row("rechargeRecords", [](Done d) { UserService::rechargeRecordWithPageNumber(1, list<RechargeRecordListModel>(d)); },
            "/app/account/rechargeLogList.html", {{"page", "1"}}, "1|1/1 n=3");
        row("cashRecords", [](Done d) { UserService::cashRecordWithPageNumber(1, list<CashRecordListModel>(d)); },
            "/app/account/cashLogList.html", {{"page", "1"}}, "1|1/1 n=1");
        row("messages", [](Done d) { UserService::getUserMessageListWithPageNumber(1, list<MessageListModel>(d)); },
            "/app/extra/messageList.html", {{"page", "1"}}, "1|1/1 n=6");
        // The type number picks the action, 4 for the read row and 1 for the delete row; both are
        // posted to messageSetting.html with the message id.
        row("optMessage read", [](Done d) { UserService::optMessageWithType(4, "701", errorOnly(d)); },
            "/app/extra/messageSetting.html", {{"type", "4"}, {"id", "701"}}, "1");
        row("optMessage delete", [](Done d) { UserService::optMessageWithType(1, "703", errorOnly(d)); },
            "/app/extra/messageSetting.html", {{"type", "1"}, {"id", "703"}}, "1");
        row("autoTenderDetail", [](Done d) {
            UserService::getAutoTenderDetailWithResult(model<AutoTenderDetail>(d, [](const AutoTenderDetail &m) {
                // tenderStyle and the style list of the seeded auto-tender settings.
                return QStringLiteral("%1 %2").arg(m.tenderStyle).arg(m.style);
            }));
        }, "/app/invest/autoTenderDetail.html", {}, "1|3 1,3");
        row("autoTender settings", [](Done d) {
            {
                // The server requires an authorised account for this call. The flag is set on the
                // live state, and init() puts the seeded value back for the next test.
                auto guard = state().lock();
                state().account(demo()).authorized = true;
            }
            // The request model builds the parameter dictionary; each field is sent as the text
            // set here, as the expected sent map shows.
            AutoTenderSettingParamsRequestModel request;
            request.enable = "true";
            request.tenderStyle = "2";
            request.money = "5000";
            request.min = "0";
            request.max = "0";
            request.timelimitDown = "1";
            request.timelimitUp = "6";
            request.aprDown = "9.50";
            request.style = "1,3";
            UserService::getAutoTenderParamsSettingWithRequest(request.autoTenderSettingParams(), errorOnly(d));
        }, "/app/invest/autoTender.html",
            {{"enable", "true"}, {"tenderStyle", "2"}, {"money", "5000"}, {"min", "0"}, {"max", "0"},
             {"timelimitDown", "1"}, {"timelimitUp", "6"}, {"aprDown", "9.50"}, {"style", "1,3"}}, "1");
        // The facade takes its path without a leading slash, yet the request is recorded at
        // /app/invest/autoStatus.html; the server answers 1005.
        row("autoStatus (no leading slash)", [](Done d) { UserService::setAutoTenderEnable({{"enable", "false"}}, errorOnly(d)); },
            "/app/invest/autoStatus.html", {{"enable", "false"}}, "1005");
        row("autoTenderLog", [](Done d) { UserService::getAutoTenderLogListWithPageNumber(1, list<AutoTenderLogListModel>(d)); },
            "/app/invest/autoTenderList.html", {{"page", "1"}}, "1|1/1 n=4");
        // This path is likewise given without a leading slash, and the request still reaches
        // /app/invest/redEnvelopeExchange.html.
        row("exchangeRedpacket (no leading slash)", [](Done d) { UserService::exchangeRedpacket("302", errorOnly(d)); },
            "/app/invest/redEnvelopeExchange.html", {{"id", "302"}}, "1");

        // P2PFundsService.
        row("initTender", [p0](Done d) {
            P2PFundsService::initTenderWithID(p0, model<InitTenderModel>(d, [](const InitTenderModel &m) {
                // Two red envelopes can be used on the first seeded product.
                return QStringLiteral("session=%1 red=%2").arg(!m.sessionId.isEmpty()).arg(m.availableRedEnvelopes.size());
            }));
        }, "/app/invest/toInvest.html", {{"uuid", p0}}, "1|session=1 red=2");
        row("upRateInterest", [](Done d) {
            // 9.0 goes out as "9" and 10000.75 as "10000", so the fraction of the amount is not
            // sent. The answer of 75 equals 10000 × 1.5 % × 6 / 12.
            P2PFundsService::upRateInterestJsonWithApr(9.0, 1.5, 6, 10000.75, "2", 0, payload(d, [](const QJsonObject &o) {
                return QString::number(o["upinterest"].toDouble());
            }));
        }, "/app/invest/upRateInterestJson.html",
            {{"apr", "9"}, {"upapr", "1.5"}, {"limit", "6"}, {"money", "10000"}, {"style", "2"}, {"isDay", "0"}}, "1|75");
        row("initCreditAssignment", [](Done d) {
            P2PFundsService::initInitCreditAssignmentWithID("5001", model<InitCreditAssignmentModel>(d, [](const InitCreditAssignmentModel &m) {
                // amount is the whole 20,000 claim, the same claim the detailInterest row prices.
                return QStringLiteral("session=%1 amount=%2").arg(!m.sessionId.isEmpty()).arg(m.amount);
            }));
        }, "/app/bond/toBond.html", {{"id", "5001"}}, "1|session=1 amount=20000"); // the claim's whole amount
        row("doInvest", [p0, payPw](Done d) {
            // The session id comes from initTender; m is used without a check, so this row relies
            // on that step succeeding.
            P2PFundsService::initTenderWithID(p0, [d, p0, payPw](const std::optional<InitTenderModel> &m, const NvAppError &) {
                DoInvestRequestModel request;
                request.money = "1000";
                request.paypwd = payPw;
                request.sessionId = m->sessionId;
                request.uuid = p0;
                // The facade Base64-encodes paypwd and adds ifweb "1" itself; the new tender gets
                // id 88004, after the seeded ones.
                P2PFundsService::doInvestWithRequst(request, payload(d, [](const QJsonObject &o) { return o["tenderId"].toString(); }));
            });
        }, "/app/invest/doInvest.html",
            {{"money", "1000"}, {"paypwd", b64(payPw)}, {"session_id", "*"}, {"uuid", p0}, {"ifweb", "1"}}, "1|88004");
        row("doPurchaseBond", [payPw](Done d) {
            P2PFundsService::initInitCreditAssignmentWithID("5001", [d, payPw](const std::optional<InitCreditAssignmentModel> &m, const NvAppError &) {
                // The session id from toBond is passed into doBond, with the plain pay password
                // that the facade encodes.
                P2PFundsService::doPurchaseBondWithSessionId(m->sessionId, "1000", "5001", payPw, payload(d));
            });
        }, "/app/bond/doBond.html", {{"session_id", "*"}, {"money", "1000"}, {"id", "5001"}, {"paypwd", b64(payPw)}}, "1|data");
        row("doPurchaseBond (absent session and password sent empty)", [](Done d) {
            // Expects the absent session id and pay password each to be sent as an empty value;
            // the server refuses with 1001.
            P2PFundsService::doPurchaseBondWithSessionId(std::nullopt, "1000", "5001", std::nullopt, payload(d));
        }, "/app/bond/doBond.html", {{"session_id", ""}, {"money", "1000"}, {"id", "5001"}, {"paypwd", ""}}, "1001|nil");
        // The demo account already has a pay password, so the server answers 1005.
        row("setPayPassword (already set)", [](Done d) { P2PFundsService::setPayPassword("135790", errorOnly(d)); },
            "/app/account/setPaypwd.html", {{"payPwd", b64("135790")}}, "1005");
        row("modifyPaypwd (envelope)", [payPw](Done d) {
            // This completion gets the whole envelope; the row reports resMsg, the server's own
            // success text.
            P2PFundsService::modifyPaypwdWithNewPassword("654321", payPw, [d](const std::optional<NvAppServiceResult> &r, const NvAppError &e) {
                d(QString::number(e.errCode()) + '|' + (r ? r->resMsg : QStringLiteral("nil")));
            });
        }, "/app/account/modifyPaypwd.html", {{"new_paypwd", b64("654321")}, {"old_paypwd", b64(payPw)}}, "1|交易密码修改成功");
        row("getResetPaypwdCode", [](Done d) { P2PFundsService::getResetPaypwdCodeCallBack(errorOnly(d)); },
            "/app/account/getResetPaypwdCode.html", {}, "1");
        row("checkResetPaypwdCode (wrong: empty dictionary)", [](Done d) {
            // This completion takes a plain object rather than an optional; on the 1006 failure it
            // receives an empty one, so n=0.
            P2PFundsService::checkResetPaypwdCodeWithCode("000000", [d](const QJsonObject &o, const NvAppError &e) {
                d(QStringLiteral("%1|n=%2").arg(e.errCode()).arg(o.size()));
            });
        }, "/app/account/checkResetPaypwdCode.html", {{"code", "000000"}}, "1006|n=0");
        row("resetPaypwd", [](Done d) {
            P2PFundsService::getResetPaypwdCodeCallBack([d](const NvAppError &) {
                // After the code request, the code the server stored for the demo user is read
                // back and sent with the Base64-encoded id card and new pay password.
                P2PFundsService::resetPaypwdNowWithIdCard("110101199003074514", smsCode(demo() + "/resetPaypwd"), "778899", errorOnly(d));
            });
        }, "/app/account/resetPaypwd.html",
            {{"id_card", b64("110101199003074514")}, {"new_paypwd", b64("778899")}, {"code", "*"}}, "1");
        row("payAuthorization", [](Done d) {
            P2PFundsService::payAuthorizationWith("1,2,3", "true", payload(d, [](const QJsonObject &o) {
                // The answer carries a payment URL and an extraData object; the row checks that
                // production is 0, the URL's ending, and that both key fields are non-empty.
                const QJsonObject extra = o["extraData"].toObject();
                return QStringLiteral("production=%1 url=%2 keys=%3").arg(extra["production"].toInt())
                    .arg(o["paymentUrl"].toString().endsWith("escrow/gateway.html"))
                    .arg(!extra["publickey"].toString().isEmpty() && !extra["privatekey"].toString().isEmpty());
            }));
        }, "/app/account/authorization.html", {{"type", "1,2,3"}, {"on_off", "true"}}, "1|production=0 url=1 keys=1");
        row("initRecharge", [](Done d) {
            P2PFundsService::initRecharge(model<InitRechargeModel>(d, [](const InitRechargeModel &m) {
                return QStringLiteral("session=%1 cards=%2").arg(!m.sessionId.isEmpty()).arg(m.bankCardList.size());
            }));
        }, "/app/account/toRecharge.html", {}, "1|session=1 cards=1");
        row("sendRechargeSms", [](Done d) { P2PFundsService::sendRechargeSmsWithCardId("6222021234567890123", payload(d)); },
            "/app/recharge/sendRechargeSms.html", {{"cardId", "6222021234567890123"}}, "1|data");
        row("doRecharge", [](Done d) {
            P2PFundsService::initRecharge([d](const std::optional<InitRechargeModel> &m, const NvAppError &) {
                // No view controller is passed. Recharging 500 on the seeded 20386.05 leaves
                // useMoney at 20886.05.
                P2PFundsService::doRechargeWithViewController(nullptr, m->sessionId, "500", 1, payload(d, [](const QJsonObject &o) {
                    return QString::number(o["useMoney"].toDouble(), 'f', 2);
                }));
            });
        }, "/app/account/doRecharge.html", {{"session_id", "*"}, {"money", "500"}}, "1|20886.05");
        row("transfermoney", [](Done d) { P2PFundsService::transfermoneyWithresult(payload(d)); },
            "/app/account/transfermoney.html", {}, "1|data");
        row("initCash", [](Done d) {
            P2PFundsService::initCash(model<InitCashModel>(d, [](const InitCashModel &m) {
                // The withdrawal setup lists three provinces and three bank types.
                return QStringLiteral("provinces=%1 types=%2").arg(m.provinceList.size()).arg(m.bankTypeList.size());
            }));
        }, "/app/account/toCash.html", {}, "1|provinces=3 types=3");
        row("cityList", [](Done d) {
            P2PFundsService::getCityListWithProvince("44", payload(d, [](const QJsonObject &o) {
                // Province code 44 has two cities in the seed.
                return QString::number(o["cityList"].toArray().size());
            }));
        }, "/app/cash/getCityList.html", {{"prov_code", "44"}}, "1|2");
        row("branchList", [](Done d) {
            P2PFundsService::getBankListByCityAndBankTypeWithCity("1100", "102", payload(d, [](const QJsonObject &o) {
                return QString::number(o["bankList"].toArray().size());
            }));
        }, "/app/cash/getBankListByCityAndBankType.html", {{"city_code", "1100"}, {"bank_type", "102"}}, "1|2");
        row("doCash", [payPw](Done d) {
            P2PFundsService::initCash([d, payPw](const std::optional<InitCashModel> &m, const NvAppError &) {
                // Only cardNumber is set on the card model; the facade sends it as bank_no.
                MyBankCardListItemModel card;
                card.cardNumber = "6222021234567890123";
                P2PFundsService::doCashWithViewController(nullptr, m->sessionId, "200", payPw, card, payload(d));
            });
        }, "/app/account/doCash.html",
            {{"session_id", "*"}, {"money", "200"}, {"paypwd", b64(payPw)}, {"bank_no", "6222021234567890123"}}, "1|data");
        row("toAddBond", [](Done d) {
            P2PFundsService::toAddBondWitResult(model<BondToAddBondModel>(d, [](const BondToAddBondModel &m) {
                // maxBondApr is a fraction, 0.05 here; the range test below rejects 2 and accepts
                // 0.2.
                return QStringLiteral("session=%1 max=%2").arg(!m.sessionId.isEmpty()).arg(m.maxBondApr);
            }));
        }, "/app/bond/toAddBond.html", {}, "1|session=1 max=0.05");
        row("doAddBond", [](Done d) {
            P2PFundsService::toAddBondWitResult([d](const std::optional<BondToAddBondModel> &m, const NvAppError &) {
                DoAddBondRequestModel request;
                // The listing uses the session id of toAddBond; m is used without a check.
                request.sessionId = m->sessionId;
                request.bondApr = "1";
                request.bondName = "安鑫转让";
                request.bondMoney = "10000";
                request.borrowId = "1005";
                request.type = "1";
                request.kfid = "kf88001";
                request.borrowTenderId = "88001";
                // The new listing gets id 6002, next after the seeded offer 6001.
                P2PFundsService::doAddBondWithRequestModel(request, payload(d, [](const QJsonObject &o) { return o["id"].toString(); }));
            });
        }, "/app/bond/doAddBond.html",
            {{"session_id", "*"}, {"bond_apr", "1"}, {"bond_name", "安鑫转让"}, {"bond_money", "10000"}, {"borrow_id", "1005"},
             {"type", "1"}, {"kfid", "kf88001"}, {"borrow_tender_id", "88001"}}, "1|6002");
        row("stopBond", [](Done d) { P2PFundsService::stopBondWithBondId("6001", errorOnly(d)); },
            "/app/bond/stopBond.html", {{"id", "6001"}}, "1");

        // P2PProductService.
        row("banners", [](Done d) {
            P2PProductService::getRecommendBannerWithResult(model<BannerListModel>(d, [](const BannerListModel &m) {
                // Three banners are expected on the front page.
                return QString::number(m.banner_list.size());
            }));
        }, "/app/index/banner.html", {}, "1|3");
        row("newest", [](Done d) {
            P2PProductService::getRecommendProductInfoWithResult(model<RecommendedBorrowListModel>(d, [](const RecommendedBorrowListModel &m) {
                return QString::number(m.recommendedBorrowList.size());
            }));
        }, "/app/index/newestBorrow.html", {}, "1|3");
        row("productDetail", [p0](Done d) {
            P2PProductService::createProductWithUUID(p0, model<BorrowDetailModel>(d, [](const BorrowDetailModel &m) {
                // The product's name, then its tender record count.
                return QStringLiteral("%1 %2").arg(m.name).arg(m.tenderTimes);
            }));
        }, "/app/invest/detail.html", {{"uuid", p0}}, "1|稳盈宝QV2405001 25"); // 62.5 % sold: a record per 2.5 %
        row("productList page 2 (paged)", [](Done d) {
            // Page 2 of 3 holds ten products, the first named in the outcome.
            P2PProductService::createProductListWithPageNumber(2, paged<BorrowListItemModel>(d, [](const BorrowListItemModel &m) {
                return m.name;
            }));
        }, "/app/invest/investList.html", {{"page", "2"}}, "1|2/3 n=10 优选宝QV2405011");
        // 25 records at ten a page make three pages, 10, 10 and 5, and page 1 holds ten.
        row("productTenders", [](Done d) { P2PProductService::createProductLogListWithID("1001", 1, list<TenderLogListModel>(d)); },
            "/app/invest/tenderList.html", {{"page", "1"}, {"id", "1001"}}, "1|1/3 n=10"); // 25 records
        row("market (paged)", [](Done d) {
            P2PProductService::createCreditAssignmentListWithPageNumber(1, paged<CreditAssignmentModel>(d, [](const CreditAssignmentModel &m) {
                // id is optional on this model; "-" would show an item without one.
                return m.id.value_or("-");
            }));
        }, "/app/bond/bondList.html", {{"page", "1"}}, "1|1/3 n=10 6001"); // newest first: the demo investor's offer
        row("claimDetail", [c0](Done d) {
            P2PProductService::createCreditAssignmentWithUuid(c0, "5001", model<CreditAssignmentDetailModel>(d, [](const CreditAssignmentDetailModel &m) {
                // Of the 20,000 claim, 15,000 is still unsold.
                return QString::number(m.remainAmount);
            }));
        }, "/app/bond/detail.html", {{"uuid", c0}, {"id", "5001"}}, "1|15000");
        row("claimLogs", [c0](Done d) {
            P2PProductService::createCreditAssignmentLogListWithPageNumber(1, "5001", c0, list<CreditLogListModel>(d));
        }, "/app/bond/tenderList.html", {{"page", "1"}, {"id", "5001"}, {"uuid", c0}}, "1|1/1 n=1");

        // P2PAccountService.
        row("login", [pw](Done d) {
            // The caller Base64-encodes the password, and the facade sends it unchanged as pwd.
            P2PAccountService::doLoginNowWithUserName("quorveldemo", b64(pw), model<DoLoginModel>(d, [](const DoLoginModel &m) {
                return m.userId;
            }));
        }, "/app/user/doLogin.html", {{"id", "quorveldemo"}, {"pwd", b64(pw)}}, "1|10086");
        row("login (wrong password)", [](Done d) {
            // A wrong password gets 1002 and no login model.
            P2PAccountService::doLoginNowWithUserName("quorveldemo", b64("wrong"), model<DoLoginModel>(d, [](const DoLoginModel &m) {
                return m.userId;
            }));
        }, "/app/user/doLogin.html", {{"id", "quorveldemo"}, {"pwd", b64("wrong")}}, "1002|nil");
        row("registerCode", [](Done d) { P2PAccountService::getRegisterCodeWithPhone(QStringLiteral("13900001111"), payload(d)); },
            "/app/user/getRegisterCode.html", {{"phone", "13900001111"}}, "1|data");
        // An instance call sent as GET to a path without the .html ending; only the user name goes
        // as its own parameter.
        row("checkUserName (GET)", [](Done d) { P2PAccountService().checkUserNameEnable("newinvestor", errorOnly(d)); },
            "/app/user/checkUsernameAvailable", {{"userName", "newinvestor"}}, "1", get);
        row("checkRegisterCode (GET)", [](Done d) {
            P2PAccountService::getRegisterCodeWithPhone(QStringLiteral("13900001112"), [d](const std::optional<QJsonObject> &, const NvAppError &) {
                // The sandbox stores each register code under "register/" plus the phone, and the
                // second request reads it back from there.
                P2PAccountService::checkRegisterCodeWithPhone("13900001112", smsCode("register/13900001112"), payload(d));
            });
        }, "/app/user/checkRegisterCode.html", {{"phone", "13900001112"}, {"code", "*"}}, "1|data", get);
        row("register", [](Done d) {
            P2PAccountService::getRegisterCodeWithPhone(QStringLiteral("13900001113"), [d](const std::optional<QJsonObject> &, const NvAppError &) {
                // An empty inviter and user name are sent as empty values; the new user's
                // generated username is what comes back.
                P2PAccountService::doRegistWithPhone(QStringLiteral("13900001113"), smsCode("register/13900001113"), QStringLiteral(""),
                                                     QStringLiteral(""), b64("Abcd1234"), QStringLiteral("ADID-9"),
                                                     model<DoLoginModel>(d, [](const DoLoginModel &m) { return m.username; }));
            });
        }, "/app/user/doRegister.html",
            {{"phone", "13900001113"}, {"code", "*"}, {"inviter", ""}, {"username", ""}, {"pwd", b64("Abcd1234")},
             {"ackToken", "ADID-9"}}, "1|qv00001113");
        row("register (absent user name: sent at once, empty)", [](Done d) {
            // Expects only phone and code to be sent, with everything from the absent inviter
            // onward left out; the server refuses with 1001.
            P2PAccountService::doRegistWithPhone(QStringLiteral("13900001114"), QStringLiteral("000000"), std::nullopt,
                                                 std::nullopt, b64("Abcd1234"), std::nullopt, model<DoLoginModel>(d, [](const DoLoginModel &m) {
                                                     return m.userId;
                                                 }));
        }, "/app/user/doRegister.html", {{"phone", "13900001114"}, {"code", "000000"}}, "1001|nil");
        row("register (absent advertising id left out)", [](Done d) {
            // With only the advertising id absent, every other parameter is sent and just ackToken
            // is missing. The wrong code "000000" gets 1006.
            P2PAccountService::doRegistWithPhone(QStringLiteral("13900001115"), QStringLiteral("000000"), QStringLiteral("13800138000"),
                                                 QStringLiteral(""), b64("Abcd1234"), std::nullopt, model<DoLoginModel>(d, [](const DoLoginModel &m) {
                                                     return m.userId;
                                                 }));
        }, "/app/user/doRegister.html",
            {{"phone", "13900001115"}, {"code", "000000"}, {"inviter", "13800138000"}, {"username", ""}, {"pwd", b64("Abcd1234")}},
            "1006|nil");
        row("resetPwdCode", [](Done d) { P2PAccountService::getResetPwdCodeWithPhone(QStringLiteral("13800138000"), payload(d)); },
            "/app/user/getResetPwdCode.html", {{"phone_or_email", "13800138000"}}, "1|data");
        row("checkResetPwd", [](Done d) {
            P2PAccountService::getResetPwdCodeWithPhone(QStringLiteral("13800138000"), [d](const std::optional<QJsonObject> &, const NvAppError &) {
                // The reset code is stored under "reset/" plus the phone; a correct code returns a
                // session id, reported as 1 when non-empty.
                P2PAccountService::checkResetPwdWithCode(smsCode("reset/13800138000"), QStringLiteral("13800138000"),
                                                         payload(d, [](const QJsonObject &o) {
                                                             return QString::number(!o["sessionId"].toString().isEmpty());
                                                         }));
            });
        }, "/app/user/checkResetPwdCode.html", {{"code", "*"}, {"phone_or_email", "13800138000"}}, "1|1");
        row("resetPwd", [](Done d) {
            P2PAccountService::getResetPwdCodeWithPhone(QStringLiteral("13800138000"), [d](const std::optional<QJsonObject> &, const NvAppError &) {
                P2PAccountService::checkResetPwdWithCode(smsCode("reset/13800138000"), QStringLiteral("13800138000"),
                                                         [d](const std::optional<QJsonObject> &o, const NvAppError &) {
                    // Three chained steps: request code, check code, then reset using the
                    // sessionId from the check answer. o is used without a check.
                    P2PAccountService::resetPwdWithNewPwd(QStringLiteral("Newpass888"), o->value("sessionId").toString(),
                                                          QStringLiteral("13800138000"), payload(d));
                });
            });
        }, "/app/user/resetPwd.html",
            {{"pwd", b64("Newpass888")}, {"phone_or_email", "13800138000"}, {"session_id", "*"}}, "1|data");
        row("resetPwd (absent session id sent empty)", [](Done d) {
            // Expects the absent session id to be sent as an empty session_id; the server refuses
            // with 1001.
            P2PAccountService::resetPwdWithNewPwd(QStringLiteral("Newpass888"), std::nullopt, QStringLiteral("13800138000"), payload(d));
        }, "/app/user/resetPwd.html", {{"pwd", b64("Newpass888")}, {"phone_or_email", "13800138000"}, {"session_id", ""}}, "1001|nil");
        row("resetPwd (absent phone ends the list)", [](Done d) {
            // Expects only pwd: the absent phone leaves out itself and the session id that follows
            // it.
            P2PAccountService::resetPwdWithNewPwd(QStringLiteral("Newpass888"), QStringLiteral("s1"), std::nullopt, payload(d));
        }, "/app/user/resetPwd.html", {{"pwd", b64("Newpass888")}}, "1001|nil");

        // NoticeService.
        row("notices", [](Done d) {
            // Only the first two characters of the first notice's name are compared.
            NoticeService().noticeLsitWithCurrentPage(1, paged<NoticeModel>(d, [](const NoticeModel &m) { return m.noticeName.left(2); }));
        }, "/app/extra/noticeList.html", {{"page", "1"}}, "1|1/1 n=3 关于");
    }

    // Each row runs its call and compares the outcome text, then inspects the last request
    // recorded at the row's path.
    void facadeTable()
    {
        QFETCH(Runner, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QVariantMap, sent);
        QFETCH(QString, outcome);

        // run() also fails the row if the call completes more than once or never completes.
        QCOMPARE(run(call), outcome);

        const QList<SandboxRequest> requests = sandbox().requestsTo(path);
        QVERIFY2(!requests.isEmpty(), qPrintable(path));
        // last() matters for chained rows that reach the same path more than once, and for rows
        // whose earlier steps hit other paths.
        const SandboxRequest &request = requests.last();
        QCOMPARE(request.method, method);
        // Every facade call must carry a signature the sandbox accepts, including calls sent as
        // GET.
        QVERIFY(request.signatureValid);
        const QMap<QString, QString> own = ownParameters(request);
        // Both maps keep their keys sorted, so this demands exactly the same set of own
        // parameters, none missing and none extra.
        QCOMPARE(own.keys(), sent.keys());
        for (auto it = sent.begin(); it != sent.end(); ++it) {
            // A "*" entry only requires a non-empty value, for session ids and codes that change
            // on every call.
            if (it.value().toString() == QLatin1String("*"))
                QVERIFY2(!own.value(it.key()).isEmpty(), qPrintable(it.key()));
            else
                QCOMPARE(own.value(it.key()), it.value().toString());
        }
    }

    // --- How failures reach the caller --------------------------------------------

    void failureKinds_data()
    {
        // One reply is served to both the account call and the product list, so their handling of
        // the same failure can be compared.
        QTest::addColumn<SandboxReply>("reply");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("modelHandedBack");
        // The paged call hands back an empty "0/0 n=0" page when an envelope with a code arrives,
        // and "nil" when the transport fails or the body cannot be parsed.
        QTest::addColumn<QString>("page"); // what the paged product list hands back for the same answer
        QTest::addColumn<QString>("notification");

        // An account object with a single key lacks the keys AccountModel needs, so it cannot be
        // mapped to a model.
        const QJsonObject account = QJsonObject{{"hideMobilePhone", "138****8000"}};
        // A non-200 reply is reported as code -2 with the network-error text.
        QTest::newRow("transport (HTTP 503)") << SandboxReply{503, "busy", "text/plain"} << qint64(-2) << "网络错误" << false
                                              << "nil" << "";
        // A JSON array instead of an envelope is reported as code -1, a conversion error.
        QTest::newRow("not an envelope") << SandboxReply{200, "[1,2]"} << qint64(-1) << "数据转换错误" << false << "nil" << "";
        QTest::newRow("server code, resData maps not")
            << SandboxReply{200, SandboxServer::envelope(2001, "系统繁忙", account)} << qint64(2001) << "系统繁忙" << false
            << "0/0 n=0" << "";
        QTest::newRow("server code, no resData") << SandboxReply{200, SandboxServer::envelope(0, "请求失败")} << qint64(0)
                                                 << "请求失败" << false << "0/0 n=0" << "";
        // Code 259 posts the TokenInvalid notification besides showing its message.
        QTest::newRow("token invalid") << SandboxReply{200, SandboxServer::envelope(259, "登录已失效")} << qint64(259)
                                       << "登录已失效" << false << "0/0 n=0" << "TokenInvalid";
        // Success code 1 whose data lacks required keys gives no model, no HUD message and an
        // empty message text.
        QTest::newRow("success, resData lacks a required key")
            << SandboxReply{200, SandboxServer::envelope(1, "成功", account)} << qint64(1) << "" << false << "0/0 n=0" << "";
    }

    void failureKinds()
    {
        QFETCH(SandboxReply, reply);
        QFETCH(qint64, code);
        QFETCH(QString, message);
        QFETCH(bool, modelHandedBack);
        QFETCH(QString, page);
        QFETCH(QString, notification);

        // Both paths get the same reply, so the account call and the paged list see identical
        // answers.
        sandbox().setOverride("/app/account/basic.html", reply);
        sandbox().setOverride("/app/invest/investList.html", reply);

        int calls = 0;
        std::optional<AccountModel> model;
        std::optional<NvAppError> error;
        // Counted inside the completion, so the test shows whether a notification was posted
        // before the caller heard back.
        int notificationsAtCompletion = -1;
        UserService::getUserInfoCallBack([&](const std::optional<AccountModel> &m, const NvAppError &e) {
            ++calls;
            model = m;
            error = e;
            notificationsAtCompletion = int(NotificationCenter::defaultCenter().postedLog().size());
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
        QCOMPARE(error->errCode(), code);
        QCOMPARE(model.has_value(), modelHandedBack);
        // Only failures show their message as an error in the HUD; a code of 1 leaves the history
        // empty even when no model comes back.
        if (code != 1) {
            QCOMPARE(error->errMessage(), message);
            QCOMPARE(Hud::history().value(0).kind, Hud::Kind::Error);
            QCOMPARE(Hud::history().value(0).text, message);
        } else {
            QVERIFY(Hud::history().isEmpty());
        }
        // A notification is posted before the completion runs.
        QCOMPARE(notificationsAtCompletion, notification.isEmpty() ? 0 : 1);
        if (!notification.isEmpty())
            QCOMPARE(NotificationCenter::defaultCenter().postedLog().value(0).name, notification);

        // The product list under the same reply gives the same code, with the page part from the
        // row.
        QCOMPARE(run([](Done d) { P2PProductService::createProductListWithPageNumber(1, paged<BorrowListItemModel>(d)); }),
                 QString::number(code) + '|' + page);
    }

    // An amount, rate or time no model can hold is data that do not map: no
    // model, the code the server sent, nothing in the HUD.
    void numbersOutOfRange_data()
    {
        // Each row pairs a path with the resData to serve there, the call that reads it, and the
        // outcome expected.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("resData");
        QTest::addColumn<Runner>("call");
        QTest::addColumn<QString>("outcome");
        // o is taken by value, so each row changes its own copy and the base objects stay as
        // serialised.
        auto with = [](QJsonObject o, const char *key, const QJsonValue &v) {
            o.insert(QLatin1String(key), v);
            return o;
        };
        auto describe = [](const auto &) { return QStringLiteral("model"); };
        // A default model serialised to JSON gives an object holding every key the mapper expects,
        // so each row differs from a mappable answer only in the key it replaces.
        const QJsonObject account = NvJson::toJson(AccountModel{});
        const Runner info = [describe](Done d) { UserService::getUserInfoCallBack(model<AccountModel>(d, describe)); };
        const QJsonObject cash = NvJson::toJson(InitCashModel{});
        const Runner initCash = [describe](Done d) { P2PFundsService::initCash(model<InitCashModel>(d, describe)); };
        const QJsonObject tender = NvJson::toJson(InitTenderModel{});
        const Runner initTender = [describe](Done d) {
            P2PFundsService::initTenderWithID("p1", model<InitTenderModel>(d, describe));
        };
        const QJsonObject bond = NvJson::toJson(InitCreditAssignmentModel{});
        const Runner initBond = [describe](Done d) {
            P2PFundsService::initInitCreditAssignmentWithID("c1", model<InitCreditAssignmentModel>(d, describe));
        };
        const QJsonObject listing = NvJson::toJson(BondToAddBondModel{});
        const Runner toAddBond = [describe](Done d) { P2PFundsService::toAddBondWitResult(model<BondToAddBondModel>(d, describe)); };
        const QJsonObject detail = NvJson::toJson(BorrowDetailModel{});
        const Runner productDetail = [describe](Done d) {
            P2PProductService::createProductWithUUID(QStringLiteral("p1"), model<BorrowDetailModel>(d, describe));
        };
        // Out-of-range data reads like any other unmappable success, code 1 with no model; values
        // in range give "1|model".
        const QString malformed = QStringLiteral("1|nil");
        const QString fine = QStringLiteral("1|model");
        const char *basic = "/app/account/basic.html";
        // 25860.125 is kept as sent, while 1e17, -5, or 1e17 given as text are rejected.
        QTest::newRow("balance as sent") << basic << with(account, "useMoney", 25860.125) << info << fine;
        QTest::newRow("balance 1e17") << basic << with(account, "useMoney", 1e17) << info << malformed;
        QTest::newRow("balance -5") << basic << with(account, "useMoney", -5) << info << malformed;
        QTest::newRow("balance 1e17 as text") << basic << with(account, "totalMoney", "1e17") << info << malformed;
        QTest::newRow("withdraw balance 1e17") << "/app/account/toCash.html" << with(cash, "useMoney", 1e17) << initCash << malformed;
        QTest::newRow("withdraw balance -5") << "/app/account/toCash.html" << with(cash, "useMoney", -5) << initCash << malformed;
        QTest::newRow("tender minimum 1e17") << "/app/invest/toInvest.html" << with(tender, "minAmount", 1e17) << initTender << malformed;
        QTest::newRow("tender multiple 1e17") << "/app/invest/toInvest.html" << with(tender, "tenderMultiple", 1e17) << initTender << malformed;
        QTest::newRow("tender red packet share 2") << "/app/invest/toInvest.html" << with(tender, "tenderRedEnvelopeRate", 2) << initTender << malformed;
        QTest::newRow("tender opens in 1e17 s") << "/app/invest/toInvest.html" << with(tender, "timeToStart", 1e17) << initTender << malformed;
        // bondApr is read as a percentage: 15 maps and 150 does not. maxBondApr is a fraction: 0.2
        // maps and 2 does not.
        QTest::newRow("claim rate 150") << "/app/bond/toBond.html" << with(bond, "bondApr", 150) << initBond << malformed;
        QTest::newRow("claim rate 15") << "/app/bond/toBond.html" << with(bond, "bondApr", 15) << initBond << fine;
        QTest::newRow("listing rate bound 2") << "/app/bond/toAddBond.html" << with(listing, "maxBondApr", 2) << toAddBond << malformed;
        QTest::newRow("listing rate bound 0.2") << "/app/bond/toAddBond.html" << with(listing, "maxBondApr", 0.2) << toAddBond << fine;
        QTest::newRow("product progress 150") << "/app/invest/detail.html" << with(detail, "progress", 150) << productDetail << malformed;
        QTest::newRow("product opens in 1e17 s") << "/app/invest/detail.html" << with(detail, "timeToStart", 1e17) << productDetail << malformed;
        // tenderMultiple must be at least 1 and at most some bound below 1e17; 0 and 0.5 are
        // rejected and 50 is accepted.
        QTest::newRow("tender multiple 0") << "/app/invest/toInvest.html" << with(tender, "tenderMultiple", 0) << initTender << malformed;
        QTest::newRow("tender multiple 0.5") << "/app/invest/toInvest.html" << with(tender, "tenderMultiple", 0.5) << initTender << malformed;
        QTest::newRow("tender multiple 50") << "/app/invest/toInvest.html" << with(tender, "tenderMultiple", 50) << initTender << fine;
    }

    void numbersOutOfRange()
    {
        QFETCH(QString, path);
        QFETCH(QJsonObject, resData);
        QFETCH(Runner, call);
        QFETCH(QString, outcome);
        // A success envelope carrying the row's data; with no failure code, the HUD must stay
        // empty.
        sandbox().setOverride(path, SandboxReply{200, SandboxServer::envelope(1, "成功", resData)});
        QCOMPARE(run(call), outcome);
        QVERIFY(Hud::history().isEmpty());

        // A failure the server reports with such data is heard as sent.
        sandbox().setOverride(path, SandboxReply{200, SandboxServer::envelope(1002, "系统繁忙", resData)});
        // Code 1002 with the same data keeps the server's code and message: the outcome becomes
        // "1002|" plus the part after the bar, and the HUD shows the server text.
        QCOMPARE(run(call), QStringLiteral("1002|") + outcome.section(QLatin1Char('|'), 1));
        QCOMPARE(Hud::history().value(0), (Hud::State{Hud::Kind::Error, QStringLiteral("系统繁忙")}));
    }

    // The same for a page of a list: an empty page, the code as sent.
    void listItemOutOfRange()
    {
        BorrowListItemModel listed;
        // addTime gets a definite value so the item serialises in full; only remainAmount, set
        // next, is out of range.
        listed.addTime = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
        QJsonObject item = NvJson::toJson(listed);
        item.insert(QStringLiteral("remainAmount"), 1e17);
        // One page holding one item; a single bad item is enough to reject the whole page.
        const QJsonObject page{{"pageNumber", 1}, {"pageCount", 1}, {"list", QJsonArray{item}}};
        sandbox().setOverride("/app/invest/investList.html", SandboxReply{200, SandboxServer::envelope(1, "成功", page)});
        // The result is an empty page with the server's code 1, not a page missing the bad item.
        QCOMPARE(run([](Done d) { P2PProductService::createProductListWithPageNumber(1, paged<BorrowListItemModel>(d)); }),
                 QStringLiteral("1|0/0 n=0"));
        QVERIFY(Hud::history().isEmpty());
    }

    void emptyTransferableListIsAnEmptyPage()
    {
        // An empty resData on success still yields an empty page, not a conversion failure.
        sandbox().setOverride("/app/bond/saleableBondList.html",
                              SandboxReply{200, SandboxServer::envelope(1, "成功", QJsonObject{})});
        QCOMPARE(run([](Done d) { UserService::createSaleableBondListWithPageNumber(1, paged<SaleableBondModel>(d)); }),
                 QStringLiteral("1|0/0 n=0"));
    }

    // --- Guards ---------------------------------------------------------------------

    void guards_data()
    {
        QTest::addColumn<Runner>("call");
        // Each guard row passes an absent or empty required argument, so the facade refuses before
        // sending anything.
        auto row = [](const char *name, Runner call) { QTest::newRow(name) << call; };
        row("refreshToken without refresh token", [](Done d) {
            // Clears the refresh token logOn() stored, so the refresh call has nothing to send.
            NvAppUserProfile::sharedInstance().setRefresh_token(QString());
            UserService::refreshTokenResultCallBack(model<DoLoginModel>(d, [](const DoLoginModel &) { return QString(); }));
        });
        row("addBank without bank id", [](Done d) {
            UserService::addBankWithBankId(std::nullopt, "p", "c", "a", "b", "6217000010001234567", "s", payload(d));
        });
        row("disableBank without number", [](Done d) { UserService::disableBankWithBankNo(std::nullopt, errorOnly(d)); });
        row("doPurchaseBond without amount", [](Done d) {
            P2PFundsService::doPurchaseBondWithSessionId("s", std::nullopt, "5001", "123456", payload(d));
        });
        row("doPurchaseBond without claim", [](Done d) {
            P2PFundsService::doPurchaseBondWithSessionId("s", "100", std::nullopt, "123456", payload(d));
        });
        row("setPayPassword without password", [](Done d) { P2PFundsService::setPayPassword(std::nullopt, errorOnly(d)); });
        row("sendRechargeSms without card", [](Done d) { P2PFundsService::sendRechargeSmsWithCardId(std::nullopt, payload(d)); });
        row("doRecharge without session id", [](Done d) {
            P2PFundsService::doRechargeWithViewController(nullptr, std::nullopt, "100", 0, payload(d));
        });
        row("doAddBond without request", [](Done d) { P2PFundsService::doAddBondWithRequestModel(std::nullopt, payload(d)); });
        row("stopBond without id", [](Done d) { P2PFundsService::stopBondWithBondId(std::nullopt, errorOnly(d)); });
        row("productDetail without uuid", [](Done d) {
            P2PProductService::createProductWithUUID(std::nullopt, model<BorrowDetailModel>(d, [](const BorrowDetailModel &) { return QString(); }));
        });
        row("login without password", [](Done d) {
            P2PAccountService::doLoginNowWithUserName(QStringLiteral("quorveldemo"), std::nullopt,
                                                      model<DoLoginModel>(d, [](const DoLoginModel &) { return QString(); }));
        });
        row("registerCode without phone", [](Done d) { P2PAccountService::getRegisterCodeWithPhone(std::nullopt, payload(d)); });
        // A user name, even an empty one, given without an invitation code is refused on the
        // client side.
        row("register with a user name and no invitation code", [](Done d) {
            P2PAccountService::doRegistWithPhone(QStringLiteral("13900002222"), QStringLiteral("123456"), std::nullopt,
                                                 QStringLiteral(""), b64("Abcd1234"), QStringLiteral("ADID"),
                                                 model<DoLoginModel>(d, [](const DoLoginModel &) { return QString(); }));
        });
        row("resetPwdCode without phone", [](Done d) { P2PAccountService::getResetPwdCodeWithPhone(std::nullopt, payload(d)); });
        row("checkResetPwd without phone", [](Done d) {
            P2PAccountService::checkResetPwdWithCode(QStringLiteral("123456"), std::nullopt, payload(d));
        });
        row("resetPwd without new password", [](Done d) {
            P2PAccountService::resetPwdWithNewPwd(std::nullopt, QStringLiteral("s"), QStringLiteral("13800138000"), payload(d));
        });
    }

    // Nothing goes out, and the caller still hears back once, later, with the
    // local error; the HUD shows nothing (the caller decides what the user hears).
    void guards()
    {
        QFETCH(Runner, call);
        // A spinner is shown first so the check below can see that the refusal took it down.
        Hud::showSpinner(); // put up by the caller for this request
        Hud::clearHistory();
        int calls = 0;
        QString outcome;
        call([&](const QString &text) {
            ++calls;
            outcome = text;
        });
        // Still zero right after the call: the completion is deferred to the event loop, not run
        // inside the facade call.
        QCOMPARE(calls, 0);
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 1000);
        // kMissingArgument is the code for a refused call. The next check takes "-3" alone for
        // errorOnly rows and "-3|nil" for the others.
        QVERIFY(outcome.startsWith(QString::number(Facade::kMissingArgument)));
        QVERIFY(outcome == "-3" || outcome == "-3|nil");
        QVERIFY(Hud::history().isEmpty());
        // After the refusal no HUD state remains: the spinner is gone and no message replaced it.
        QCOMPARE(Hud::current().kind, Hud::Kind::None); // the spinner ended, nothing shown instead
        // One more pass over pending events shows the completion is not delivered a second time.
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
        // Not even one request reached the sandbox.
        QVERIFY(sandbox().requests().isEmpty());
    }

    // --- The user-state check --------------------------------------------------------

    void userState_data()
    {
        QTest::addColumn<bool>("realNamed");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("posted");
        QTest::addColumn<qint64>("userState");
        // A user without a real name is reported as state 100 and the number is posted in an alert
        // notification; a real-named user is state 1; a failed answer gives state 0 and posts
        // nothing.
        QTest::newRow("not real-named") << false << false << "100" << qint64(100);
        QTest::newRow("real-named") << true << false << "1" << qint64(1);
        QTest::newRow("failed answer") << true << true << "" << qint64(0);
    }

    void userState()
    {
        QFETCH(bool, realNamed);
        QFETCH(bool, fails);
        QFETCH(QString, posted);
        QFETCH(qint64, userState);
        // Clears the demo account's real name under the lock; init() restores it for the next row.
        if (!realNamed) {
            auto guard = state().lock();
            state().account(demo()).realName.clear();
        }
        // Code 3 makes the security-info answer a failure, so no model comes back.
        if (fails)
            sandbox().setOverride("/app/account/securityInfo.html", SandboxReply{200, SandboxServer::envelope(3, "失败")});
        QList<QString> seenBeforeCompletion;
        int calls = 0;
        qint64 got = -1;
        bool hasModel = false;
        UserService::getUserTypeWithRequest([&](const std::optional<SecurityInfoModel> &m, qint64 s, const NvAppError &) {
            ++calls;
            got = s;
            hasModel = m.has_value();
            // Records each notification posted before the completion as "name=object", so the test
            // can check both what was posted and that it came first.
            for (const Notification &n : NotificationCenter::defaultCenter().postedLog())
                seenBeforeCompletion << n.name + '=' + n.object.toString();
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
        QCOMPARE(got, userState);
        QCOMPARE(hasModel, !fails);
        // At most one notification may come before the completion: ShowAlertViewWithErrorType
        // carrying the user state.
        QCOMPARE(seenBeforeCompletion, posted.isEmpty() ? QList<QString>() : QList<QString>{"ShowAlertViewWithErrorType=" + posted});
    }

    // --- The avatar upload ---------------------------------------------------------------

    void avatarUploadFailureShowsNothing()
    {
        // The upload endpoint answers 500 in plain text.
        sandbox().setOverride("/upload/appAvatar.html", SandboxReply{500, "down", "text/plain"});
        const QString file = AppHome::documentPath("selfPhoto.jpg");
        QVERIFY(AppHome::writeFileAtomically(file, QByteArray("jpeg")));
        int calls = 0;
        // answer starts non-empty so the check can see the completion overwrote it with nothing.
        std::optional<QJsonObject> answer = QJsonObject{{"x", 1}};
        UserService::uploadAvatarFilePath(file, [&](const std::optional<QJsonObject> &a) {
            ++calls;
            answer = a;
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
        QVERIFY(!answer);
        QVERIFY(Hud::history().isEmpty());
        // A failed upload shows nothing and posts no notification; the caller only gets an empty
        // answer.
        QVERIFY(NotificationCenter::defaultCenter().postedLog().isEmpty());
    }

    // --- Two-step downloads ----------------------------------------------------------------

    void repayTypesDownload()
    {
        // The call fetches a path first and then the list at that path, writing the list to
        // repayTypes.plist; the test waits for the file to appear.
        P2PAccountService::getRepayTypesWithVesion(0);
        const QString file = AppHome::documentPath("repayTypes.plist");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 10000);
        const QVariantMap types = PropertyList::readFile(file).toMap().value("repayTypes").toMap();
        QCOMPARE(types.size(), 6);
        QCOMPARE(types.value("10").toString(), QStringLiteral("按季付息到期还本"));
        // With version 0, the first request carries no version parameter at all.
        QVERIFY(!sandbox().requestsTo("/app/extra/repayTypes.html").value(0).params.contains("version"));
    }

    void areaDataDownload()
    {
        // Version 7 is passed and, as with the repay types, the test waits for the file; the seed
        // holds three provinces.
        P2PAccountService::initAreaDataWithVersion(7);
        const QString file = AppHome::documentPath("areaData.plist");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 10000);
        QCOMPARE(PropertyList::readFile(file).toMap().value("province").toList().size(), 3);
    }

    void downloadStops_data()
    {
        QTest::addColumn<SandboxReply>("first");
        QTest::addColumn<SandboxReply>("second");
        QTest::addColumn<QString>("why"); // the HUD message, or the warning that stopped it
        QTest::addColumn<bool>("firstOnly"); // stopped before the second path was asked
        // Builds a first answer whose "json" key holds the second path. An undefined value leaves
        // the key out, for the "missing" row.
        auto pointingAt = [](const QJsonValue &json) {
            QJsonObject data;
            if (!json.isUndefined())
                data.insert("json", json);
            return SandboxReply{200, SandboxServer::envelope(1, "成功", data)};
        };
        // A valid second answer, used where the first step is the one meant to stop the download.
        const SandboxReply fine{200, SandboxServer::envelope(1, "成功", QJsonObject{{"repayTypes", QJsonObject{{"1", "新"}}}})};
        const QString notRelative = QStringLiteral("not a relative API path");
        // A failing first answer stops with its server message in the HUD; every bad second path
        // instead stops with a warning containing "not a relative API path".
        QTest::newRow("first answer fails") << SandboxReply{200, SandboxServer::envelope(500, "服务器维护中")} << fine
                                            << "服务器维护中" << true;
        QTest::newRow("absolute URL") << pointingAt("https://evil.example/steal.html") << fine << notRelative << true;
        QTest::newRow("network path") << pointingAt("//evil.example/steal.html") << fine << notRelative << true;
        QTest::newRow("dot-dot") << pointingAt("/app/../../etc/passwd") << fine << notRelative << true;
        QTest::newRow("encoded dot-dot") << pointingAt("/app/%2e%2e/secret.html") << fine << notRelative << true;
        QTest::newRow("empty") << pointingAt("") << fine << notRelative << true;
        QTest::newRow("missing") << pointingAt(QJsonValue::Undefined) << fine << notRelative << true;
        QTest::newRow("not a text") << pointingAt(42) << fine << notRelative << true;
        // The last two rows pass the path check and stop on the second answer, so firstOnly is
        // false for them.
        QTest::newRow("second answer fails") << pointingAt("/app/extra/repayTypesData.html")
                                             << SandboxReply{200, SandboxServer::envelope(501, "列表不可用")} << "列表不可用" << false;
        // A null inside the list is rejected with a warning containing "holds null", and nothing
        // is written.
        QTest::newRow("list holds null")
            << pointingAt("/app/extra/repayTypesData.html")
            << SandboxReply{200, R"({"resCode":1,"resMsg":"成功","resData":{"repayTypes":{"1":null}}})"} << "holds null" << false;
    }

    void downloadStops()
    {
        QFETCH(SandboxReply, first);
        QFETCH(SandboxReply, second);
        QFETCH(QString, why);
        QFETCH(bool, firstOnly);
        const QString file = AppHome::documentPath("repayTypes.plist");
        // An older list is written first; after each stop the file must still hold that old value.
        QVERIFY(PropertyList::writeFile(file, QVariantMap{{"repayTypes", QVariantMap{{"1", "旧"}}}}));
        sandbox().setOverride("/app/extra/repayTypes.html", first);
        sandbox().setOverride("/app/extra/repayTypesData.html", second);

        // The handler is restored before the verdict is checked, so a failed QVERIFY does not
        // leave it installed for later tests.
        const QtMessageHandler previous = qInstallMessageHandler(captureWarnings);
        P2PAccountService::getRepayTypesWithVesion(0);
        const bool stopped = QTest::qWaitFor([&] {
            // A stop is either a captured warning containing the row's text or that text as the
            // first HUD message.
            const bool warned = std::any_of(m_warnings.begin(), m_warnings.end(), [&](const QString &w) { return w.contains(why); });
            return warned || Hud::history().value(0).text == why;
        }, 10000);
        qInstallMessageHandler(previous);
        QVERIFY(stopped);
        QCOMPARE(PropertyList::readFile(file).toMap().value("repayTypes").toMap().value("1").toString(), QStringLiteral("旧"));
        // When stopped early, every recorded request must be the first path; the second path was
        // never asked.
        if (firstOnly) {
            for (const SandboxRequest &r : sandbox().requests())
                QCOMPARE(r.path, QStringLiteral("/app/extra/repayTypes.html"));
        }
    }

    void secondPathRule_data()
    {
        QTest::addColumn<QJsonValue>("json");
        QTest::addColumn<bool>("accepted");
        // A path is accepted with or without a leading slash. Query, fragment, percent-escape,
        // empty or dot segment, non-ASCII, scheme, backslash, space, "@" and null are all refused,
        // while dash, tilde and underscore are allowed.
        QTest::newRow("api path") << QJsonValue("/app/extra/repayTypesData.html") << true;
        QTest::newRow("without leading slash") << QJsonValue("app/extra/repayTypesData.html") << true;
        QTest::newRow("with query") << QJsonValue("/app/extra/list.html?v=3") << false;
        QTest::newRow("query with a token") << QJsonValue("/app/extra/list.html?x=1&oauthToken=2") << false;
        QTest::newRow("fragment") << QJsonValue("/app/extra/list.html#top") << false;
        QTest::newRow("double-encoded dots") << QJsonValue("/app/%252e%252e/x.html") << false;
        QTest::newRow("encoded slash") << QJsonValue("/app%2fextra/x.html") << false;
        QTest::newRow("encoded letter") << QJsonValue("/app/extr%61/x.html") << false;
        QTest::newRow("empty segment") << QJsonValue("/app//x.html") << false;
        QTest::newRow("only a slash") << QJsonValue("/") << false;
        QTest::newRow("non-ASCII") << QJsonValue("/app/列表.html") << false;
        QTest::newRow("tilde and dash") << QJsonValue("/app/extra-v2/~list_1.html") << true;
        QTest::newRow("scheme") << QJsonValue("http://x/app.html") << false;
        QTest::newRow("javascript") << QJsonValue("javascript:alert(1)") << false;
        QTest::newRow("backslash") << QJsonValue("\\\\evil\\x") << false;
        QTest::newRow("dot segment") << QJsonValue("/app/./x.html") << false;
        QTest::newRow("space") << QJsonValue(" /app/x.html") << false;
        QTest::newRow("user info") << QJsonValue("user@evil/x") << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
    }

    void secondPathRule()
    {
        QFETCH(QJsonValue, json);
        QFETCH(bool, accepted);
        // A static check, so it is tested directly without any request.
        QCOMPARE(P2PAccountService::isRelativeApiPath(json), accepted);
    }

    // --- Storing a login answer ------------------------------------------------------------

    void saveUserInfoStoresTheTokens()
    {
        auto &profile = NvAppUserProfile::sharedInstance();
        // The binding id and expiry are set before the save, and the save must leave them
        // unchanged even though the model brings its own binding id.
        profile.setBindingId("B-1");
        const QDateTime expiry = QDateTime::fromSecsSinceEpoch(1900000000);
        profile.setTokenExpiredTime(expiry);
        const DoLoginModel login{"7200", "tok-new", "ref-new", "10086", "B-2", "quorveldemo", "bearer"};
        // Tokens and user name are taken from the model, and the call reports success as true.
        QVERIFY(P2PAccountService::saveUserInfoWithModel(login));
        QCOMPARE(profile.oauthToken(), QStringLiteral("tok-new"));
        QCOMPARE(profile.refresh_token(), QStringLiteral("ref-new"));
        QCOMPARE(profile.userName(), QStringLiteral("quorveldemo"));
        QCOMPARE(profile.bindingId(), QStringLiteral("B-1"));
        QCOMPARE(profile.tokenExpiredTime(), std::optional<QDateTime>(expiry));
        // Resetting the singleton makes the profile load from its file again, so the token seen
        // afterwards shows the save reached the disk.
        NvAppUserProfile::resetSharedInstance();
        QCOMPARE(NvAppUserProfile::sharedInstance().oauthToken(), QStringLiteral("tok-new"));
    }

    void saveUserInfoFailureLeavesNoLogin()
    {
        auto &profile = NvAppUserProfile::sharedInstance();
        profile.setOauthToken(QString());
        profile.setRefresh_token(QStringLiteral("ref-old"));
        profile.setUserId(QString());
        // A folder where the file should go: the write fails.
        QVERIFY(QDir().mkpath(NvAppUserProfile::localFilePathName()));
        const DoLoginModel login{"7200", "tok-new", "ref-new", "10086", "", "quorveldemo", "bearer"};
        // When the write fails, the call returns false and no field takes a new value: still
        // logged off, the old refresh token kept, the user id still empty.
        QVERIFY(!P2PAccountService::saveUserInfoWithModel(login));
        QVERIFY(!profile.isLogon());
        QCOMPARE(profile.refresh_token(), QStringLiteral("ref-old"));
        QVERIFY(profile.userId().isEmpty());
    }

    void saveUserInfoWithoutModelChangesNothing()
    {
        auto &profile = NvAppUserProfile::sharedInstance();
        const QString token = profile.oauthToken();
        // Without a model the call returns false and the login from init() stays in place.
        QVERIFY(!P2PAccountService::saveUserInfoWithModel(std::nullopt));
        QCOMPARE(profile.oauthToken(), token);
        QVERIFY(profile.isLogon());
    }

    void synchronousRefreshReturnsTheEnvelope()
    {
        // Returns the envelope directly instead of through a completion; resData holds the new
        // oauthToken, and no HUD message appears.
        const std::optional<NvAppServiceResult> envelope = UserService::refreshTokenWithSynchronousRequest();
        QVERIFY(envelope);
        QCOMPARE(envelope->resCode, qint64(1));
        QVERIFY(!envelope->resData->value("oauthToken").toString().isEmpty());
        QVERIFY(Hud::history().isEmpty());
    }

    // --- Secrets stay out of the log -------------------------------------------------------

    void passwordsAreNotLogged()
    {
        const QString password = demoPassword();
        // After one password change, the log must name the path but hold neither Base64-encoded
        // password.
        run([password](Done d) { UserService::resetOldPassword(password, "Newpass2024", errorOnly(d)); });
        QFile log(NvAppLogger::logFilePathName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        QVERIFY(text.contains("modifyPwd.html"));
        QVERIFY(!text.contains(b64(password).toLatin1()));
        QVERIFY(!text.contains(b64("Newpass2024").toLatin1()));
    }
};

// Null until initTestCase(), which is why captureWarnings() checks it.
TestFacades *TestFacades::s_self = nullptr;

QUORVEL_TEST_MAIN(TestFacades)
#include "tst_facades.moc"
