// Checks the APK's manifest against what it names: its one activity is a compiled host class over SDL's
// activity, launched from the launcher, landscape and full screen; the application asks for the network and
// the network state; the launcher icon it names was baked in every density. Prints each problem and exits 1
// when there is any.
//   java -cp <checks>:<host classes>:<stand-ins> ManifestCheck <AndroidManifest.xml> <baked res folder>
import java.io.File;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

import javax.xml.parsers.DocumentBuilderFactory;

import org.w3c.dom.Document;
import org.w3c.dom.Element;
import org.w3c.dom.NodeList;

public final class ManifestCheck {
    private static final String ANDROID = "http://schemas.android.com/apk/res/android";
    private static final String[] DENSITIES = {"mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"};

    public static void main(String[] args) throws Exception {
        DocumentBuilderFactory factory = DocumentBuilderFactory.newInstance();
        factory.setNamespaceAware(true);
        Document doc = factory.newDocumentBuilder().parse(new File(args[0]));
        File res = new File(args[1]);
        List<String> problems = new ArrayList<>();

        Set<String> permissions = new HashSet<>();
        for (Element e : list(doc.getElementsByTagName("uses-permission"))) permissions.add(e.getAttributeNS(ANDROID, "name"));
        for (String p : new String[] {"android.permission.INTERNET", "android.permission.ACCESS_NETWORK_STATE"}) {
            if (!permissions.contains(p)) problems.add("no uses-permission " + p);
        }

        Element application = list(doc.getElementsByTagName("application")).get(0);
        List<Element> activities = list(doc.getElementsByTagName("activity"));
        if (activities.size() != 1) {
            problems.add(activities.size() + " activities, not one");
        } else {
            checkActivity(activities.get(0), application, problems);
        }

        String icon = application.getAttributeNS(ANDROID, "icon");
        if (!icon.startsWith("@mipmap/")) {
            problems.add("the application's icon " + icon + " is not a mipmap");
        } else {
            for (String d : DENSITIES) {
                File png = new File(res, "mipmap-" + d + "/" + icon.substring("@mipmap/".length()) + ".png");
                if (!png.isFile()) problems.add("no launcher icon " + png);
            }
        }

        for (String p : problems) System.out.println("manifest: " + p);
        System.exit(problems.isEmpty() ? 0 : 1);
    }

    private static void checkActivity(Element activity, Element application, List<String> problems) {
        String name = activity.getAttributeNS(ANDROID, "name");
        try {
            Class<?> c = Class.forName(name, false, ManifestCheck.class.getClassLoader());
            if (!Class.forName("org.libsdl.app.SDLActivity").isAssignableFrom(c)) {
                problems.add(name + " is not an SDLActivity");
            }
        } catch (ClassNotFoundException e) {
            problems.add("the activity " + name + " is not a host class");
        }
        if (!"true".equals(activity.getAttributeNS(ANDROID, "exported"))) problems.add(name + " is not exported");
        if (!activity.getAttributeNS(ANDROID, "screenOrientation").contains("andscape")) {
            problems.add(name + " is not landscape");
        }
        String theme = activity.hasAttributeNS(ANDROID, "theme") ? activity.getAttributeNS(ANDROID, "theme")
                                                                   : application.getAttributeNS(ANDROID, "theme");
        if (!theme.contains("Fullscreen")) problems.add(name + " is not full screen (theme " + theme + ")");
        boolean launcher = false;
        for (Element filter : list(activity.getElementsByTagName("intent-filter"))) {
            boolean main = false, category = false;
            for (Element a : list(filter.getElementsByTagName("action"))) {
                main |= "android.intent.action.MAIN".equals(a.getAttributeNS(ANDROID, "name"));
            }
            for (Element a : list(filter.getElementsByTagName("category"))) {
                category |= "android.intent.category.LAUNCHER".equals(a.getAttributeNS(ANDROID, "name"));
            }
            launcher |= main && category;
        }
        if (!launcher) problems.add(name + " is not the launcher activity");
    }

    private static List<Element> list(NodeList nodes) {
        List<Element> out = new ArrayList<>();
        for (int i = 0; i < nodes.getLength(); ++i) out.add((Element) nodes.item(i));
        return out;
    }
}
