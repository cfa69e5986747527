#pragma once
// The four entries through which the platform half reports a completed operation. The phone's
// JNI glue converts its Java strings and calls these; any thread may call them: each copies its
// arguments and posts the work to the engine's main thread.

// Exported from the program and from libsnake.so whatever the build's default visibility.
#define SNAKE_NATIVE_ENTRY __attribute__((visibility("default")))

extern "C" {
// WeChat sign-in done: account id, nickname, head picture address.
SNAKE_NATIVE_ENTRY void Java_com_tarven_utils_JNIObject_wxCallBack(const char* uid, const char* name,
                                                                   const char* headUrl);
// A share was sent: pay the share reward.
SNAKE_NATIVE_ENTRY void Java_com_tarven_utils_JNIObject_shareReward();
// A gold payment went through: the gold to add and the waiting overlay's token.
SNAKE_NATIVE_ENTRY void Java_com_tarven_utils_JNIObject_modDiamod(int gold, int token);
// A picked or taken picture was saved at path.
SNAKE_NATIVE_ENTRY void Java_com_tarven_snake_ImagePicker_onImageSaved(const char* path);
}
