// The HTTP stack under the native library's HTTP client on a phone, which has no libcurl: one GET at a time
// through HttpURLConnection, called by the library on its HTTP worker thread (never the UI thread) with the
// limits the native request carries. A shared watchdog thread ends a transfer past its overall time or slower
// than its low-speed floor once the answer has begun, and cancel() ends the running one from another thread,
// both by closing its connection. The library turns the Response into its completion on the game's main thread.
package com.korvane.tessarind;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.net.HttpURLConnection;
import java.net.MalformedURLException;
import java.net.URL;
import java.net.URLConnection;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ScheduledFuture;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicLong;

public final class HttpBackend {
    /** How a request ended: the HTTP status (0 when no answer came), the body, and null or why it failed. */
    public static final class Response {
        public final int status;
        public final byte[] body;
        public final String error;

        Response(int status, byte[] body, String error) {
            this.status = status;
            this.body = body;
            this.error = error;
        }
    }

    private static final long WATCH_MS = 50;
    private static final int DEFAULT_CONNECT_MS = 300000;
    private static final ScheduledExecutorService WATCHDOG = Executors.newSingleThreadScheduledExecutor(r -> {
        Thread t = new Thread(r, "HttpBackend watchdog");
        t.setDaemon(true);
        return t;
    });

    private final Object lock = new Object();
    private boolean cancelled;
    private HttpURLConnection running;
    private String abortReason;

    /**
     * Fetches an http or https address without following redirects. A connection not made within
     * connectTimeoutMs, a transfer longer than timeoutMs (0: no limit), slower than lowSpeedBytes a second
     * for lowSpeedSeconds once the answer has begun (0 bytes: no floor; the wait for the answer is bounded by
     * timeoutMs alone), a status outside 200-299 or a body longer than maxBodyBytes fails the request.
     */
    public Response get(String address, int connectTimeoutMs, int timeoutMs, int maxBodyBytes, int lowSpeedBytes,
                        int lowSpeedSeconds) {
        URL url;
        try {
            url = new URL(address);
        } catch (MalformedURLException e) {
            return failure(0, "not an address: " + e.getMessage());
        }
        if (!url.getProtocol().equals("http") && !url.getProtocol().equals("https")) {
            return failure(0, "only http and https are fetched");
        }
        HttpURLConnection c;
        try {
            URLConnection opened = url.openConnection();
            if (!(opened instanceof HttpURLConnection)) return failure(0, "only http and https are fetched");
            c = (HttpURLConnection) opened;
        } catch (IOException e) {
            return failure(0, describe(e));
        }
        c.setInstanceFollowRedirects(false);
        c.setUseCaches(false);
        // The limit counts the bytes the server sends, as on the desktop, so no transparent compression.
        c.setRequestProperty("Accept-Encoding", "identity");
        // As with libcurl: 0 for the connection means its default of 300 s, and the overall time bounds it too.
        int connectMs = connectTimeoutMs > 0 ? connectTimeoutMs : DEFAULT_CONNECT_MS;
        c.setConnectTimeout(timeoutMs > 0 ? Math.min(connectMs, timeoutMs) : connectMs);
        c.setReadTimeout(0);  // reads wait; the watchdog decides when a transfer is too slow

        synchronized (lock) {
            if (cancelled) return failure(0, "cancelled");
            running = c;
            abortReason = null;
        }
        AtomicLong received = new AtomicLong();
        AtomicLong answeredAt = new AtomicLong();  // System.nanoTime() when the answer's head came, 0 before
        int[] status = {0};  // the answer's status once it came, kept when the body then fails
        ScheduledFuture<?> watch = watch(c, received, answeredAt, timeoutMs, lowSpeedBytes, lowSpeedSeconds);
        try {
            return transfer(c, received, answeredAt, maxBodyBytes, status);
        } catch (IOException | RuntimeException e) {
            synchronized (lock) {
                return failure(status[0], abortReason != null ? abortReason : describe(e));
            }
        } finally {
            watch.cancel(false);
            synchronized (lock) {
                running = null;
            }
            c.disconnect();
        }
    }

    /** Ends the running request, and every later one, with failure; any thread. */
    public void cancel() {
        synchronized (lock) {
            cancelled = true;
            abortLocked("cancelled");
        }
    }

    private Response transfer(HttpURLConnection c, AtomicLong received, AtomicLong answeredAt, int maxBodyBytes,
                              int[] answered) throws IOException {
        int status = Math.max(c.getResponseCode(), 0);  // -1: not an HTTP answer
        answeredAt.set(System.nanoTime());
        answered[0] = status;
        if (status < 200 || status > 299) return failure(status, "HTTP status " + status);
        String length = c.getHeaderField("Content-Length");
        if (length != null && parseLength(length) > maxBodyBytes) return tooLarge(status, maxBodyBytes);
        ByteArrayOutputStream body = new ByteArrayOutputStream();
        byte[] buffer = new byte[8192];
        try (InputStream in = c.getInputStream()) {
            for (int n; (n = in.read(buffer)) != -1;) {
                if (body.size() + (long) n > maxBodyBytes) return tooLarge(status, maxBodyBytes);
                body.write(buffer, 0, n);
                received.addAndGet(n);
            }
        }
        synchronized (lock) {
            // A transfer aborted right at its end may still have read everything; it stays failed.
            if (abortReason != null) return failure(status, abortReason);
        }
        return new Response(status, body.toByteArray(), null);
    }

    // Checks the transfer every WATCH_MS: cancelled, past its overall time, or below its speed floor over the
    // last lowSpeedSeconds since the answer began, it is aborted. A cancel that came before the connection
    // existed is acted on here.
    private ScheduledFuture<?> watch(HttpURLConnection c, AtomicLong received, AtomicLong answeredAt,
                                     int timeoutMs, int lowSpeedBytes, int lowSpeedSeconds) {
        final long start = System.nanoTime();
        final long windowNs = TimeUnit.SECONDS.toNanos(Math.max(1, lowSpeedSeconds));
        final long[] window = {0, 0};  // the speed window's start (0: not open yet) and the bytes by then
        return WATCHDOG.scheduleAtFixedRate(() -> {
            long now = System.nanoTime();
            String reason = null;
            if (window[0] == 0 && answeredAt.get() != 0) window[0] = answeredAt.get();
            if (timeoutMs > 0 && now - start >= TimeUnit.MILLISECONDS.toNanos(timeoutMs)) {
                reason = "timed out after " + timeoutMs + " ms";
            } else if (lowSpeedBytes > 0 && window[0] != 0 && now - window[0] >= windowNs) {
                long bytes = received.get();
                if (bytes - window[1] < (long) lowSpeedBytes * Math.max(1, lowSpeedSeconds)) {
                    reason = "slower than " + lowSpeedBytes + " bytes a second for " + lowSpeedSeconds + " s";
                }
                window[0] = now;
                window[1] = bytes;
            }
            synchronized (lock) {
                if (running != c) return;
                if (cancelled) {
                    abortLocked("cancelled");
                } else if (reason != null) {
                    abortLocked(reason);
                }
            }
        }, WATCH_MS, WATCH_MS, TimeUnit.MILLISECONDS);
    }

    // Closes the running connection, which makes its blocked read or connect fail; the first reason stays.
    private void abortLocked(String reason) {
        if (running == null) return;
        if (abortReason == null) abortReason = reason;
        running.disconnect();
    }

    private static long parseLength(String text) {
        try {
            return Long.parseLong(text.trim());
        } catch (NumberFormatException e) {
            return -1;  // unreadable: the body's own length decides
        }
    }

    private static Response tooLarge(int status, int maxBodyBytes) {
        return failure(status, "body larger than " + maxBodyBytes + " bytes");
    }

    private static Response failure(int status, String error) {
        return new Response(status, new byte[0], error);
    }

    private static String describe(Exception e) {
        return e.getMessage() != null ? e.getClass().getSimpleName() + ": " + e.getMessage()
                                      : e.getClass().getSimpleName();
    }
}
