#pragma once

// Registers the password screens of the "userInfo" storyboard: the password
// list ("ManagePwdVC") and the change of the login password
// ("ResetLoginPassVC").
void registerPasswordScenes();
