/* A front end of the hook library's tests, in plain C and linked with nothing of this system:
 * it loads libbrevodll.so with dlopen as any program would, announces a window of its own in
 * the runtime directory (docs/ipc.md), names it with SETINTERCEPTWINDOW, waits for the hot key's
 * command and then types "Hello, world." into the focused application.
 *
 *   c_front_end LIBRARY [--reload | --no-wait | --unload-while-typing | --two-threads |
 *                        --second-copy FILE]
 *
 * --reload loads the library twice and unloads it once before using it, as two parts of one
 * program may; --no-wait types at once, without the hot key (a library without a display);
 * --unload-while-typing types at once on a thread of its own while the main thread unloads the
 * library; --two-threads types 127 letters on a thread of its own and, while that plays, the
 * text on the main thread ("other thread played R"); --second-copy also loads FILE, another file of the library, and tries to type with
 * it first ("second copy played R"). It prints "ready" when the hot key may be pressed, then "command N" for the
 * command received and "played R" for the result of SENDVIRTUALKEYARRAY. */
#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

typedef int16_t (*SendKeys)(const uint32_t*);
typedef uint32_t (*SetWindow)(uint32_t);

#define KEY_DOWN 0x00010000u
#define VK_SHIFT 0x10
#define VK_SPACE 0x20
#define VK_COMMA 0xBC
#define VK_PERIOD 0xBE

static SendKeys send_keys_of_thread;
static const uint32_t* keys_of_thread;
static atomic_int typing_started;
static int16_t result_of_thread;

static void* TypeOnThread(void* unused) {
  (void)unused;
  atomic_store(&typing_started, 1);
  result_of_thread = send_keys_of_thread(keys_of_thread);
  return NULL;
}

static void Fail(const char* what) {
  fprintf(stderr, "c_front_end: %s\n", what);
  exit(1);
}

/* One press and release, with Shift around it for a capital. */
static size_t AddKey(uint32_t* keys, size_t n, uint32_t vk, int shift) {
  if (shift) keys[n++] = VK_SHIFT | KEY_DOWN;
  keys[n++] = vk | KEY_DOWN;
  keys[n++] = vk;
  if (shift) keys[n++] = VK_SHIFT;
  return n;
}

int main(int argc, char** argv) {
  if (argc < 2) Fail("usage: c_front_end LIBRARY [--reload | --no-wait]");
  const int unload_while_typing = argc > 2 && strcmp(argv[2], "--unload-while-typing") == 0;
  const int two_threads = argc > 2 && strcmp(argv[2], "--two-threads") == 0;
  const int no_wait = unload_while_typing || two_threads ||
                      (argc > 2 && strcmp(argv[2], "--no-wait") == 0);
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) Fail(dlerror());
  if (argc > 2 && strcmp(argv[2], "--reload") == 0) {
    void* again = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (again == NULL) Fail(dlerror());
    dlclose(again);
  }
  /* POSIX's way to take a function from dlsym, which ISO C has no cast for. */
  void* second = NULL;
  if (argc > 3 && strcmp(argv[2], "--second-copy") == 0) {
    second = dlopen(argv[3], RTLD_NOW | RTLD_LOCAL);
    if (second == NULL) Fail(dlerror());
  }
  SendKeys send_keys;
  SetWindow set_window;
  *(void**)&send_keys = dlsym(library, "SENDVIRTUALKEYARRAY");
  *(void**)&set_window = dlsym(library, "SETINTERCEPTWINDOW");
  if (send_keys == NULL || set_window == NULL) Fail("the library lacks its exports");

  /* The window: a datagram socket at DIR/CLASS.PID.SERIAL; its SERIAL names it. */
  const char* dir = getenv("LOR_RUNTIME_DIR");
  if (dir == NULL || dir[0] == '\0') Fail("set LOR_RUNTIME_DIR");
  mkdir(dir, 0700);
  struct sockaddr_un address;
  memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  snprintf(address.sun_path, sizeof address.sun_path, "%s/CFRONTEND.%ld.1", dir, (long)getpid());
  int window = socket(AF_UNIX, SOCK_DGRAM, 0);
  if (window < 0 || bind(window, (struct sockaddr*)&address, sizeof address) != 0) {
    Fail("cannot announce the window");
  }
  if (set_window(1) != 1) Fail("SETINTERCEPTWINDOW did not return the window");
  printf("ready\n");
  fflush(stdout);

  if (!no_wait) {
    struct pollfd wait_for = {window, POLLIN, 0};
    if (poll(&wait_for, 1, 20000) != 1) Fail("no command within 20 s");
    unsigned char datagram[12];
    if (recv(window, datagram, sizeof datagram, 0) != 12) Fail("a short datagram");
    const uint32_t message = datagram[0] | datagram[1] << 8 | datagram[2] << 16 |
                             (uint32_t)datagram[3] << 24;
    const uint32_t command = datagram[4] | datagram[5] << 8 | datagram[6] << 16 |
                             (uint32_t)datagram[7] << 24;
    printf("command %u message 0x%X\n", (unsigned)command, (unsigned)message);
    fflush(stdout);
  }

  uint32_t keys[64];
  size_t n = 0;
  const char* text = "Hello, world.";
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c >= 'a' && *c <= 'z') {
      n = AddKey(keys, n, (uint32_t)(*c - 'a' + 'A'), 0);
    } else if (*c >= 'A' && *c <= 'Z') {
      n = AddKey(keys, n, (uint32_t)*c, 1);
    } else if (*c == ',') {
      n = AddKey(keys, n, VK_COMMA, 0);
    } else if (*c == '.') {
      n = AddKey(keys, n, VK_PERIOD, 0);
    } else {
      n = AddKey(keys, n, VK_SPACE, 0);
    }
  }
  keys[n] = 0;
  if (second != NULL) {
    SendKeys second_send_keys;
    *(void**)&second_send_keys = dlsym(second, "SENDVIRTUALKEYARRAY");
    if (second_send_keys == NULL) Fail("the second copy lacks its exports");
    printf("second copy played %d\n", second_send_keys(keys));
    fflush(stdout);
  }
  if (two_threads) {
    /* A playback long enough to be under way when the main thread calls: 127 letters. */
    static uint32_t long_keys[256];
    size_t k = 0;
    while (k + 2 <= 254) k = AddKey(long_keys, k, 'A', 0);
    long_keys[k] = 0;
    send_keys_of_thread = send_keys;
    keys_of_thread = long_keys;
    pthread_t thread;
    if (pthread_create(&thread, NULL, TypeOnThread, NULL) != 0) Fail("no thread");
    while (!atomic_load(&typing_started)) {
    }
    const int16_t main_result = send_keys(keys);
    pthread_join(thread, NULL);
    printf("played %d\nother thread played %d\n", main_result, result_of_thread);
    fflush(stdout);
    unlink(address.sun_path);
    return 0;
  }
  if (unload_while_typing) {
    send_keys_of_thread = send_keys;
    keys_of_thread = keys;
    pthread_t thread;
    if (pthread_create(&thread, NULL, TypeOnThread, NULL) != 0) Fail("no thread");
    while (!atomic_load(&typing_started)) usleep(100);
    usleep(2000);
    dlclose(library);
    pthread_join(thread, NULL);
    /* The code the typing thread returned through must still be there after the unload. */
    void* still = dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD);
    printf("still loaded %d\n", still != NULL);
    printf("played %d\n", result_of_thread);
    fflush(stdout);
    unlink(address.sun_path);
    return 0;
  }
  printf("played %d\n", send_keys(keys));
  fflush(stdout);
  unlink(address.sun_path);
  return 0;
}
