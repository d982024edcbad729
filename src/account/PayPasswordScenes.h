#pragma once

// Registers the pay-password screens in the storyboard "userInfo"
// ("ForgetPayPwdVC", "SetPayPasswordVC", "ResetPayWordVC") and the nib
// "PayPasswordView" (the pay-password card).
void registerPayPasswordScenes();
