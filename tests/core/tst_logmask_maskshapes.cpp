#include "tst_logmask.h"

// Secrets known by the shape of the text around them: a call's or a
// message's argument under a name that names a secret, a card's check code
// after a blank, a key block and a key's encoded body whatever names them,
// and a run of base64 whose text holds what the mask hides.
class TestLogMaskMaskShapes : public LogMaskTest
{
    Q_OBJECT

private Q_SLOTS:
    void callArguments_data()
    {
        addLines();
        QTest::newRow("a setter's argument") << QStringLiteral("user.setPassword(\"Secr3t!\") ok")
                << QStringLiteral("user.setPassword(******) ok");
        QTest::newRow("a setter named for a payment's password") << QStringLiteral("setPayPassword(778899);")
                << QStringLiteral("setPayPassword(******);");
        QTest::newRow("a setter of a property named for a secret") << QStringLiteral("password.set(\"kotlinPw\")")
                << QStringLiteral("password.set(******)");
        QTest::newRow("a check's argument") << QStringLiteral("checkCode(578100) failed")
                << QStringLiteral("checkCode(******) failed");
        QTest::newRow("every argument") << QStringLiteral("verifySmsCode(13800138000, 482913) returned false")
                << QStringLiteral("verifySmsCode(******) returned false");
        QTest::newRow("a call inside the argument") << QStringLiteral("setPassword(decrypt(\"x9Qk#2\")) done")
                << QStringLiteral("setPassword(******) done");
        QTest::newRow("a bracket nobody closes") << QStringLiteral("setPassword(Secr3t!")
                << QStringLiteral("setPassword(******");
        QTest::newRow("a token's setter") << QStringLiteral("session.setToken(tok_8812ab) saved")
                << QStringLiteral("session.setToken(******) saved");
        QTest::newRow("a frame of a back trace") << QStringLiteral("at com.quorvel.PasswordService.reset(PasswordService.java:88)")
                << QStringLiteral("at com.quorvel.PasswordService.reset(PasswordService.java:88)");
        QTest::newRow("a frame's addresses") << QStringLiteral("main.(*Signer).Sign(0xc000010000, {0xc0000a2000, 0x10, 0x10})")
                << QStringLiteral("main.(*Signer).Sign(0xc000010000, {0xc0000a2000, 0x10, 0x10})");
        QTest::newRow("a flag a secret's key keeps") << QStringLiteral("setPasswordEnabled(true)")
                << QStringLiteral("setPasswordEnabled(true)");
        QTest::newRow("no argument") << QStringLiteral("getToken() called")
                << QStringLiteral("getToken() called");
        QTest::newRow("a word in brackets after a blank") << QStringLiteral("password (expired)")
                << QStringLiteral("password (expired)");
        QTest::newRow("a result's code") << QStringLiteral("setStatusCode(404)")
                << QStringLiteral("setStatusCode(404)");
    }
    void callArguments() { verifyLine(); }

    void messageArguments_data()
    {
        addLines();
        QTest::newRow("a literal") << QStringLiteral("[self setPassword:@\"objcPw1\"];")
                << QStringLiteral("[self setPassword:******];");
        QTest::newRow("before the selector's next part") << QStringLiteral("[keychain setPassword:@\"kc-9xQ\" forAccount:@\"investor0\"];")
                << QStringLiteral("[keychain setPassword:****** forAccount:@\"investor0\"];");
        QTest::newRow("to a message's answer") << QStringLiteral("[[Vault shared] setToken:tok_8812];")
                << QStringLiteral("[[Vault shared] setToken:******];");
        QTest::newRow("a message in the argument") << QStringLiteral("[self setPayPassword:[field text778899]];")
                << QStringLiteral("[self setPayPassword:******];");
        QTest::newRow("a selector that names no secret") << QStringLiteral("[self setTitle:@\"Pay password\"];")
                << QStringLiteral("[self setTitle:@\"Pay password\"];");
    }
    void messageArguments() { verifyLine(); }

    void checkCodeAfterABlank_data()
    {
        addLines();
        QTest::newRow("three digits") << QStringLiteral("cvv 123")
                << QStringLiteral("cvv ******");
        QTest::newRow("a code's number after its word") << QStringLiteral("CVV2 123 accepted")
                << QStringLiteral("CVV2 ****** accepted");
        QTest::newRow("after a card") << QStringLiteral("card 6222021234567894 cvv 123 exp 12/28")
                << QStringLiteral("card ****** cvv ****** exp ******");
        QTest::newRow("in Chinese") << QStringLiteral("安全码 123")
                << QStringLiteral("安全码 ******");
        QTest::newRow("on a path") << QStringLiteral("card.cvv 123")
                << QStringLiteral("card.cvv ******");
        QTest::newRow("another code's word") << QStringLiteral("cvn2 789 ok")
                << QStringLiteral("cvn2 ****** ok");
        QTest::newRow("four digits") << QStringLiteral("cvc 4321 ok")
                << QStringLiteral("cvc ****** ok");
        QTest::newRow("a word") << QStringLiteral("cvv invalid")
                << QStringLiteral("cvv invalid");
        QTest::newRow("two digits") << QStringLiteral("cvv 12 attempts")
                << QStringLiteral("cvv 12 attempts");
    }
    void checkCodeAfterABlank() { verifyLine(); }

    void keyBlocks_data()
    {
        addLines();
        QTest::newRow("over line breaks") << QStringLiteral("-----BEGIN EC PRIVATE KEY-----\nMHcCAQEEIEfTNpF+7HLVLQqyHuBVBDmRmEpNaN1gSU3jCPkvUp+5oAoGCCqGSM49\nAwEHoUQDQgAEG8DtZ/sTqBCju3x9VA2ktfxpkWDbjIIM9tFy/5Hci2BsFPQ2rgxn\nusRT4x8UqwGMeTe97V/nuVzZyiwezyE4/w==\n-----END EC PRIVATE KEY----- loaded")
                << QStringLiteral("-----BEGIN EC PRIVATE KEY-----******-----END EC PRIVATE KEY----- loaded");
        QTest::newRow("over carriage returns") << QStringLiteral("-----BEGIN EC PRIVATE KEY-----\r\nMHcCAQEEIEfTNpF+7HLVLQqyHuBVBDmRmEpNaN1gSU3jCPkvUp+5oAoGCCqGSM49\r\nAwEHoUQDQgAEG8DtZ/sTqBCju3x9VA2ktfxpkWDbjIIM9tFy/5Hci2BsFPQ2rgxn\r\nusRT4x8UqwGMeTe97V/nuVzZyiwezyE4/w==\r\n-----END EC PRIVATE KEY-----")
                << QStringLiteral("-----BEGIN EC PRIVATE KEY-----******-----END EC PRIVATE KEY-----");
        QTest::newRow("over escaped line breaks") << QStringLiteral("loaded -----BEGIN EC PRIVATE KEY-----\\nMHcCAQEEIEfTNpF+7HLVLQqyHuBVBDmRmEpNaN1gSU3jCPkvUp+5oAoGCCqGSM49\\nAwEHoUQDQgAEG8DtZ/sTqBCju3x9VA2ktfxpkWDbjIIM9tFy/5Hci2BsFPQ2rgxn\\nusRT4x8UqwGMeTe97V/nuVzZyiwezyE4/w==\\n-----END EC PRIVATE KEY-----\\n ok")
                << QStringLiteral("loaded -----BEGIN EC PRIVATE KEY-----******-----END EC PRIVATE KEY-----\\n ok");
        QTest::newRow("a body of no key's shape") << QStringLiteral("-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQ\n-----END OPENSSH PRIVATE KEY-----")
                << QStringLiteral("-----BEGIN OPENSSH PRIVATE KEY-----******-----END OPENSSH PRIVATE KEY-----");
        QTest::newRow("a label nobody listed") << QStringLiteral("-----BEGIN FOO KEY-----\nabcdefgh12345678\n-----END FOO KEY-----")
                << QStringLiteral("-----BEGIN FOO KEY-----******-----END FOO KEY-----");
        QTest::newRow("no end mark") << QStringLiteral("-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQ\nuser=a")
                << QStringLiteral("-----BEGIN OPENSSH PRIVATE KEY-----******");
        QTest::newRow("a certificate") << QStringLiteral("-----BEGIN CERTIFICATE-----\nMIIBLDCB36ADAgECAhR+BMYzoULE69J1sMkhYDak8eLAZzAFBgMrZXAwDDEKMAgG\n-----END CERTIFICATE-----")
                << QStringLiteral("-----BEGIN CERTIFICATE-----\nMIIBLDCB36ADAgECAhR+BMYzoULE69J1sMkhYDak8eLAZzAFBgMrZXAwDDEKMAgG\n-----END CERTIFICATE-----");
        QTest::newRow("a public key") << QStringLiteral("-----BEGIN PUBLIC KEY-----\nMFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEG8DtZ/sTqBCju3x9VA2ktfxpkWDb\n-----END PUBLIC KEY-----")
                << QStringLiteral("-----BEGIN PUBLIC KEY-----\nMFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEG8DtZ/sTqBCju3x9VA2ktfxpkWDb\n-----END PUBLIC KEY-----");
        QTest::newRow("quoted under a secret's key") << QStringLiteral("sshKey=\"-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQ\n-----END OPENSSH PRIVATE KEY-----\" next=1")
                << QStringLiteral("sshKey=\"******\" next=1");
        QTest::newRow("a certificate under a secret's key") << QStringLiteral("tlsKey: -----BEGIN CERTIFICATE-----\nMIIBLDCB36ADAgECAhR+BMYzoULE69J1sMkhYDak8eLAZzAFBgMrZXAwDDEKMAgG\n-----END CERTIFICATE----- next=1")
                << QStringLiteral("tlsKey: ****** next=1");
    }
    void keyBlocks() { verifyLine(); }

    void keyBodies_data()
    {
        addLines();
        QTest::newRow("after a Chinese sentence") << QStringLiteral("商户私钥加载成功：MHcCAQEEIEfTNpF+7HLVLQqyHuBVBDmRmEpNaN1gSU3jCPkvUp+5oAoGCCqGSM49AwEHoUQDQgAEG8DtZ/sTqBCju3x9VA2ktfxpkWDbjIIM9tFy/5Hci2BsFPQ2rgxnusRT4x8UqwGMeTe97V/nuVzZyiwezyE4/w==")
                << QStringLiteral("商户私钥加载成功：******");
        QTest::newRow("over line breaks") << QStringLiteral("loaded:\nMHcCAQEEIEfTNpF+7HLVLQqyHuBVBDmRmEpNaN1gSU3jCPkvUp+5oAoGCCqGSM49\nAwEHoUQDQgAEG8DtZ/sTqBCju3x9VA2ktfxpkWDbjIIM9tFy/5Hci2BsFPQ2rgxn\nusRT4x8UqwGMeTe97V/nuVzZyiwezyE4/w==\ndone")
                << QStringLiteral("loaded:\n******\ndone");
        QTest::newRow("over escaped line breaks") << QStringLiteral("\"MHcCAQEEIEfTNpF+7HLVLQqyHuBVBDmRmEpNaN1gSU3jCPkvUp+5oAoGCCqGSM49\\nAwEHoUQDQgAEG8DtZ/sTqBCju3x9VA2ktfxpkWDbjIIM9tFy/5Hci2BsFPQ2rgxn\\nusRT4x8UqwGMeTe97V/nuVzZyiwezyE4/w==\" loaded")
                << QStringLiteral("\"******\" loaded");
        QTest::newRow("a key's body of one line") << QStringLiteral("ed25519 MC4CAQAwBQYDK2VwBCIEIAY91BTuhKDPzJmEonzfVN81iMGEcOElkaqUp+UoODPI ok")
                << QStringLiteral("ed25519 ****** ok");
        QTest::newRow("to its own length") << QStringLiteral("ed25519 MC4CAQAwBQYDK2VwBCIEIAY91BTuhKDPzJmEonzfVN81iMGEcOElkaqUp+UoODPIAwEHoUQDQgAEG8DtZ/sTqBCju3x9VA2ktfxpkWDbjIIM9tFy/5Hci2BsFPQ2rgxn ok")
                << QStringLiteral("ed25519 ******AwEHoUQDQgAEG8DtZ/sTqBCju3x9VA2ktfxpkWDbjIIM9tFy/5Hci2BsFPQ2rgxn ok");
        QTest::newRow("a certificate's body") << QStringLiteral("cert MIIBLDCB36ADAgECAhR+BMYzoULE69J1sMkhYDak8eLAZzAFBgMrZXAwDDEKMAgG ok")
                << QStringLiteral("cert MIIBLDCB36ADAgECAhR+BMYzoULE69J1sMkhYDak8eLAZzAFBgMrZXAwDDEKMAgG ok");
        QTest::newRow("a public key's body") << QStringLiteral("pub MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEG8DtZ/sTqBCju3x9VA2ktfxpkWDb ok")
                << QStringLiteral("pub MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEG8DtZ/sTqBCju3x9VA2ktfxpkWDb ok");
    }
    void keyBodies() { verifyLine(); }

    void base64Texts_data()
    {
        addLines();
        QTest::newRow("JSON with a password") << QStringLiteral("body(base64)=eyJ1c2VyTmFtZSI6ImFsaWNlIiwicGFzc3dvcmQiOiJTZWNyM3QhIn0= len=41")
                << QStringLiteral("body(base64)=****** len=41");
        QTest::newRow("a form with a password") << QStringLiteral("q=cHdkPUFiMTJjZCZ4PTE= ok")
                << QStringLiteral("q=****** ok");
        QTest::newRow("a phone in a sentence") << QStringLiteral("note dGVsIDEzODAwMTM4MDAwIG9r")
                << QStringLiteral("note ******");
        QTest::newRow("a URL's alphabet, unpadded") << QStringLiteral("data=eyJwYXlQd2QiOiI3Nzg4OTkifQ ok")
                << QStringLiteral("data=****** ok");
        QTest::newRow("JSON with nothing to hide") << QStringLiteral("body(base64)=eyJwYWdlIjoxLCJzaXplIjoyMH0= len=20")
                << QStringLiteral("body(base64)=eyJwYWdlIjoxLCJzaXplIjoyMH0= len=20");
        QTest::newRow("a plain text") << QStringLiteral("ua=QW5kcm9pZC1WZXJzaW9uLTEz")
                << QStringLiteral("ua=QW5kcm9pZC1WZXJzaW9uLTEz");
        QTest::newRow("bytes that are no text") << QStringLiteral("bin=AQJiaW5hcnn//kFBQUFBQUFB")
                << QStringLiteral("bin=AQJiaW5hcnn//kFBQUFBQUFB");
    }
    void base64Texts() { verifyLine(); }

    // A line that keeps only the start of a text cuts inside the shape: what
    // it keeps of the secret is hidden still, however little.
    void cutInsideTheShape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("secret");
        QTest::newRow("a call's argument") << QStringLiteral("setPassword(\"Secr3tPassw0rd\") ok") << QStringLiteral("Secr3t");
        QTest::newRow("a key block") << QStringLiteral("-----BEGIN EC PRIVATE KEY-----\nMHcCAQEEIEfTNpF+7HLVLQqyHuBVBDmRmEpNaN1gSU3jCPkvUp+5oAoGCCqGSM49\n-----END EC PRIVATE KEY-----")
                                     << QStringLiteral("MHcCAQEEIEfTNpF");
        QTest::newRow("a key block's label under a secret's key")
            << QStringLiteral("sshKey=\"-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQ\n-----END OPENSSH PRIVATE KEY-----\" next=1")
            << QStringLiteral("BEGIN OPENSSH");
        QTest::newRow("a key's body") << QStringLiteral("loaded MHcCAQEEIEfTNpF+7HLVLQqyHuBVBDmRmEpNaN1gSU3jCPkvUp+5oAoGCCqGSM49AwEHoUQDQgAEG8DtZ")
                                      << QStringLiteral("IEfTNpF+7HLVLQqy");
        QTest::newRow("base64 text") << QStringLiteral("body=eyJ1c2VyTmFtZSI6ImFsaWNlIiwicGFzc3dvcmQiOiJTZWNyM3QhIn0= len=41")
                                     << QStringLiteral("aWNlIiwicGFzc3dvcmQiOiJTZWNy");
    }
    void cutInsideTheShape()
    {
        QFETCH(QString, text);
        QFETCH(QString, secret);
        const qsizetype at = text.indexOf(secret);
        QVERIFY(at >= 0);
        for (qsizetype limit = at + 4; limit <= at + secret.size(); limit += 4) {
            const QString line = NvLogMask::maskedText(text, limit);
            QVERIFY2(!line.contains(secret.left(4)), qPrintable(NvLogMask::oneLine(line)));
        }
    }

    // Each shape repeated by a hostile server: four times the text, about
    // four times the reading.
    void costGrowsWithTheText_data() { addCostShapes(LogMaskCases::secretShapeCostShapes()); }
    void costGrowsWithTheText() { verifyCostGrowsWithTheText(); }
};

QUORVEL_TEST_MAIN(TestLogMaskMaskShapes)
#include "tst_logmask_maskshapes.moc"
