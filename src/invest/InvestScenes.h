#pragma once

// Registers the investing screens (storyboards "home" and "product", and the
// seller-side and coupon scenes of "userInfo"). Call once at start-up, before
// the shell's scenes, so that no investing scene falls back to a placeholder.
void registerInvestScenes();

// One per group of screens, each in its own file.
void registerProductListScenes();   // home page, product tab, product lists
void registerProductDetailScenes(); // detail, project pages, records and repayment plan of a product
void registerPurchaseScenes();      // purchase, coupons, red-packet exchange, payment channel page
void registerTransferScenes();      // seller side of debt transfer
