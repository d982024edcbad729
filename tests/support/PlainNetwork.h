#pragma once

class QNetworkAccessManager;

// A plain Qt network manager for tests that talk to a server as any client
// would (their own headers, no deadline, no bound); the app's requests go
// through Network and its rules. Every request trusts the configured CA.
QNetworkAccessManager *plainNetwork();
