/* The thread primitives the static C++ runtime and unwinder of a posix-threads
 * MinGW-w64 call (locales, the exception pool, frame registration, emulated
 * thread-local storage, guarded statics), for a program of one thread.
 * kaprel-host never starts a thread, so each lock is free and each "once" a
 * flag; with these in the program the linker takes no thread library, whose
 * Vista-only imports and thread machinery would keep the tool off Windows XP.
 * A wait could only come from a thread that is not there: it stops the
 * program rather than hang. */
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

typedef long pthread_once_t;
typedef unsigned pthread_key_t;
typedef intptr_t pthread_mutex_t;
typedef intptr_t pthread_cond_t;
typedef unsigned pthread_mutexattr_t;

int pthread_once(pthread_once_t *once, void (*run)(void)) {
    if (*once == 0) {
        *once = 1;
        run();
    }
    return 0;
}

/* A lock no other thread can hold, and a signal no thread waits for. */
int pthread_mutex_init(pthread_mutex_t *m, const pthread_mutexattr_t *attributes) {
    (void)attributes;
    *m = 0;
    return 0;
}
int pthread_mutex_destroy(pthread_mutex_t *m) { return (void)m, 0; }
int pthread_mutex_lock(pthread_mutex_t *m) { return (void)m, 0; }
int pthread_mutex_trylock(pthread_mutex_t *m) { return (void)m, 0; }
int pthread_mutex_unlock(pthread_mutex_t *m) { return (void)m, 0; }
int pthread_cond_broadcast(pthread_cond_t *c) { return (void)c, 0; }
int pthread_cond_signal(pthread_cond_t *c) { return (void)c, 0; }
int pthread_cond_wait(pthread_cond_t *c, pthread_mutex_t *m) {
    (void)c;
    (void)m;
    abort();
}

/* Emulated thread-local storage keeps one value per key: the one thread's.
 * Its destructors would run at a thread's end, which never comes. */
enum { kKeys = 64 };
static void *values[kKeys];
static unsigned keys;

int pthread_key_create(pthread_key_t *key, void (*destructor)(void *)) {
    (void)destructor;
    if (keys == kKeys) return EAGAIN;
    *key = keys++;
    return 0;
}
int pthread_key_delete(pthread_key_t key) {
    if (key < kKeys) values[key] = NULL;
    return 0;
}
void *pthread_getspecific(pthread_key_t key) { return key < kKeys ? values[key] : NULL; }
int pthread_setspecific(pthread_key_t key, const void *value) {
    if (key >= kKeys) return EINVAL;
    values[key] = (void *)value;
    return 0;
}
